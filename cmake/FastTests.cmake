# How the tests are made fast. The CMake files that build things only call
# what is here; each piece says what it buys.

# Test programs' files compiled a few at a time, as one unit: they include the
# same test framework and standard headers, which is most of what each of them
# costs to compile. File-local names must then differ across a program's
# files, and an edit recompiles the whole batch: off for development, on in
# scripts/test.
option(PLEXANT_UNITY_TESTS "Compile the test programs' files in batches" OFF)

# One ctest entry per gtest suite (plexant_gtest_groups), in place of
# gtest_discover_tests' one process per test: a program's start-up is paid once
# per suite.
include(${CMAKE_SOURCE_DIR}/tests/harness/gtest_groups.cmake)

# plexant_fast_tests(): for the test programs of the calling folder and those
# below it.
macro(plexant_fast_tests)
  set(CMAKE_UNITY_BUILD ${PLEXANT_UNITY_TESTS})
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  # ctest starts a test program once per suite, and many tests start plexhost
  # once per scripted run: linked at a fixed address, a program skips
  # relocating its image (over a million relocations under the sanitizers) at
  # every start.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  # A fresh tree has no test times of its own yet: ctest then starts the tests
  # in the order they were declared, and a long one may start last and run
  # alone at the end. Seeded with the times of a past run, it starts the
  # longest first.
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/Testing/Temporary)
    file(COPY_FILE ${CMAKE_SOURCE_DIR}/tests/harness/ctest_costs.txt
                   ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
  endif()
endmacro()

# plexant_fast_start(TARGET ARCHIVES NAMES...): links a program the tests start
# many times (plexhost) at a fixed address, and with the static archives
# libNAMES.a where all of them are installed: each shared library a run does
# not map saves the loader its mapping, relocations and page protections.
# plexhost links only the XML reader so (standin/CMakeLists.txt says why the
# drawer's libraries stay shared); `ldd bin/plexhost` lists 43 entries, the
# vdso and the loader among them (2026-12-17). The shared ones the program's
# libraries name after them are then left out (--as-needed).
function(plexant_fast_start TARGET)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ARCHIVES")
  target_link_options(${TARGET} PRIVATE -no-pie)
  set(files)
  foreach(name IN LISTS arg_ARCHIVES)
    find_library(plexant_archive_${name} NAMES lib${name}.a)
    if(NOT plexant_archive_${name})
      message(STATUS "${TARGET}: lib${name}.a is missing; it links the shared libraries")
      return()
    endif()
    list(APPEND files ${plexant_archive_${name}})
  endforeach()
  target_link_libraries(${TARGET} PRIVATE ${files})
  # Their symbols stay inside the program even where the executable exports
  # its own (sanitizer builds do): a host-19 plug-in's toolkit loads the shared
  # copies, which must not bind to these.
  list(TRANSFORM arg_ARCHIVES PREPEND lib OUTPUT_VARIABLE names)
  list(TRANSFORM names APPEND .a)
  list(JOIN names ":" excluded)
  target_link_options(${TARGET} PRIVATE -Wl,--as-needed -Wl,--exclude-libs=${excluded})
endfunction()
