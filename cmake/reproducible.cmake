# The same bytes from every build of one commit, wherever and whenever it is
# built: no build folder in the programs, and the times in packages taken
# from SOURCE_DATE_EPOCH, the commit's time when that is not set.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(NIZ_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                    OUTPUT_VARIABLE NIZ_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
  if(NOT NIZ_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # Sources without their history: the time of the release.
    set(NIZ_SOURCE_DATE_EPOCH 1797422400)
  endif()
endif()

# The build folder may lie inside the source folder: its map comes last,
# since g++ takes the last map that fits (clang the longest).
# Linking compiles too, when the optimisation runs across files.
set(niz_prefix_maps -ffile-prefix-map=${CMAKE_CURRENT_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_CURRENT_BINARY_DIR}=.)
add_compile_options(${niz_prefix_maps})
add_link_options(${niz_prefix_maps})
