# Installing the program with its manual, and the packages CPack builds:
# a Debian package on Linux, a ZIP with the program and its guide on Windows.

set(NIZ_VERSION 1.0.0)
# Installing and packaging take what was built; they build nothing, so that
# packaging while the tests run never relinks a test program under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  # A folder to unpack and run: the program and the guide side by side.
  # The guide gets CR LF line ends, the Windows way for plain text.
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/doc/niz-guide.txt niz_guide)
  string(REPLACE "\n" "\r\n" niz_guide "${niz_guide}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/niz-guide.txt "${niz_guide}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_SOURCE_DIR}/doc/niz-guide.txt)
  install(TARGETS niz RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/niz-guide.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
else()
  include(GNUInstallDirs)
  install(TARGETS niz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Manual pages are installed compressed, as Debian wants them; made when
  # the build is set up, so that installing needs nothing but the program.
  set(niz_manual ${CMAKE_CURRENT_SOURCE_DIR}/man/niz.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${niz_manual})
  find_program(NIZ_GZIP gzip)
  if(NIZ_GZIP)
    execute_process(COMMAND ${NIZ_GZIP} -9 -n -c ${niz_manual}
                    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/niz.1.gz COMMAND_ERROR_IS_FATAL ANY)
    set(niz_manual ${CMAKE_CURRENT_BINARY_DIR}/niz.1.gz)
  endif()
  install(FILES ${niz_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_PACKAGE_NAME niz)
set(CPACK_PACKAGE_VERSION ${NIZ_VERSION})
set(CPACK_PACKAGE_CONTACT "niz maintainers <niz@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console dialogue that lists an arithmetic sequence or stores it as records")
set(CPACK_PACKAGE_DESCRIPTION
    "niz asks (in Serbo-Croatian) for a count, a step and a start value, computes the\n\
arithmetic sequence and lists it on the screen, or writes it as fixed 82-byte\n\
records to the file nizovi in the current directory and lists a chosen range of\n\
them read back by record number.")

set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are read from the program itself when the Debian tools
# for that are here; otherwise the libraries of a g++ build are named.
find_program(NIZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(NIZ_FILE_COMMAND file)
if(NIZ_DPKG_SHLIBDEPS AND NIZ_FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
endif()

include(CPack)

if(BUILD_TESTING)
  add_subdirectory(tests/packaging)
endif()
