# Installing the program with its manual, and the Windows ZIP that CPack
# builds: the program, its guide and the licence. The Debian package is
# built from debian/ by dpkg-buildpackage.

# Installing and packaging take what was built; they build nothing, so that
# packaging while the tests run never relinks a test program under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Folders made by installing get the same modes under any umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # A folder to unpack and run: the program, the guide and the licence side
  # by side, the texts with CR LF line ends, the Windows way for plain text.
  foreach(text doc/niz-guide.txt LICENSE)
    get_filename_component(name ${text} NAME_WE)
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${text} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt "${content}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_CURRENT_SOURCE_DIR}/${text})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
  endforeach()
  install(TARGETS niz RUNTIME DESTINATION .)

  # The version, product and copyright that the program's Properties show,
  # from the project's version and the licence's copyright line.
  enable_language(RC)
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE NIZ_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/app/niz.rc.in ${CMAKE_CURRENT_BINARY_DIR}/niz.rc @ONLY)
  target_sources(niz PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/niz.rc)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME niz)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  # The ZIP holds the program without its debugging symbols.
  set(CPACK_STRIP_FILES ON)
  # The same bytes from every build of a commit: cpack gives the members the
  # time SOURCE_DATE_EPOCH says, which it is told here.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake.in
                 ${CMAKE_CURRENT_BINARY_DIR}/cpack-options.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-options.cmake)
  include(CPack)
else()
  include(GNUInstallDirs)
  install(TARGETS niz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/man/niz.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
