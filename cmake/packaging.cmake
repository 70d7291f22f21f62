# Installing the program with its manual, and the packages CPack builds:
# a Debian package on Linux, a ZIP with the program, its guide and the
# licence on Windows.

# Where users report faults and packagers write to: the Debian package's
# Maintainer, its changelog and the manual's REPORTING BUGS name it alike.
set(NIZ_CONTACT "niz authors <niz@example.org>")
# Installing and packaging take what was built; they build nothing, so that
# packaging while the tests run never relinks a test program under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Packages hold the program without its debugging symbols.
set(CPACK_STRIP_FILES ON)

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
  set(CPACK_GENERATOR ZIP)
else()
  include(GNUInstallDirs)
  install(TARGETS niz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Manual page and changelog are installed compressed, as Debian wants
  # them; made when the build is set up, so that installing needs nothing
  # but the program.
  set(niz_manual ${CMAKE_CURRENT_SOURCE_DIR}/man/niz.1)
  set(niz_changelog ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${niz_manual} ${niz_changelog}
                                                                 ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
  find_program(NIZ_GZIP gzip)
  if(NIZ_GZIP)
    execute_process(COMMAND ${NIZ_GZIP} -9 -n -c ${niz_manual}
                    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/niz.1.gz COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${NIZ_GZIP} -9 -n -c ${niz_changelog}
                    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
    set(niz_manual ${CMAKE_CURRENT_BINARY_DIR}/niz.1.gz)
    set(niz_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  endif()
  install(FILES ${niz_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The licence in Debian's machine-readable copyright form: MIT is what
  # Debian calls Expat, its text indented, an empty line written " .".
  set(niz_docs ${CMAKE_INSTALL_DATADIR}/doc/niz)
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE niz_license)
  string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" niz_license "${niz_license}")
  string(REGEX REPLACE "\n$" "" niz_license "${niz_license}")
  string(REPLACE "\n\n" "\n.\n" niz_license "${niz_license}")
  string(REPLACE "\n" "\n " niz_license "${niz_license}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: niz\n"
       "Upstream-Contact: ${NIZ_CONTACT}\n"
       "\n"
       "Files: *\n"
       "Copyright: 2026 the niz authors\n"
       "License: Expat\n"
       " ${niz_license}\n")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${niz_changelog} DESTINATION ${niz_docs})

  if(NIZ_STATIC AND NOT NIZ_SANITIZE AND NOT NIZ_FUZZ)
    # The static program needs no library at run time, so the package
    # depends on none; lintian is told why it is static.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
         "# Linked statically on purpose: binding the C++ library at start-up costs a\n"
         "# short run more than its work. Build with -DNIZ_STATIC=OFF for a dynamic\n"
         "# program whose dependencies are generated.\n"
         "niz: statically-linked-binary [usr/bin/niz]\n")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME niz)
  else()
    # The dependencies are read from the program itself when the Debian
    # tools for that are here; otherwise the libraries of a g++ build are
    # named.
    find_program(NIZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
    find_program(NIZ_FILE_COMMAND file)
    if(NIZ_DPKG_SHLIBDEPS AND NIZ_FILE_COMMAND)
      set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    else()
      set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
    endif()
  endif()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_PACKAGE_NAME niz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${NIZ_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console dialogue that lists an arithmetic sequence or stores it as records")
# Debian shows each line indented by one blank: lines of at most 72.
set(CPACK_PACKAGE_DESCRIPTION
    "niz asks (in Serbo-Croatian) for a count, a step and a start value,\n\
computes the arithmetic sequence and lists it on the screen, or writes\n\
it as fixed 82-byte records to the file nizovi in the current directory\n\
and lists a chosen range of them read back by record number.")

set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
