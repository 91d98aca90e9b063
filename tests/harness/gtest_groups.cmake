# One ctest entry per gtest test suite: each suite's tests run in one process,
# so a program's start-up (a second or so under the sanitizers) is paid once
# per suite, not once per test. The entries are named <prefix><Suite>; a test
# listed in tests/harness/own_process.txt keeps a process and an entry of its own,
# named <prefix><Suite>.<Test>, and its suite's entry leaves it out.
#
# plexant_gtest_groups(<target> PREFIX <prefix> [WORKING_DIRECTORY <dir>]
#                      [TEST_TIMEOUT <seconds>] [PROPERTIES <ctest properties>...])
# lists the program's tests just before ctest runs them (as gtest_discover_tests
# does with PRE_TEST), when the program or the list of own-process tests is newer
# than the entries made last. TEST_TIMEOUT (PLEXANT_TEST_GUARD unless given) is how long one
# test may run: tests/support/test_watchdog.cpp names a test that runs longer
# and stops its process; ctest's own TIMEOUT of the entry only backs it up.
# -DPLEXANT_TEST_PROCESS_EACH=ON gives every test its own process and entry,
# to tell whether a test fails only after another in the same process.

cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST), also where ctest runs this file

option(PLEXANT_TEST_PROCESS_EACH "Every gtest test in a process and a ctest entry of its own" OFF)

set(PLEXANT_GTEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set(PLEXANT_OWN_PROCESS_LIST ${CMAKE_CURRENT_LIST_DIR}/own_process.txt)

function(plexant_gtest_groups target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;WORKING_DIRECTORY;TEST_TIMEOUT" "PROPERTIES")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT arg_TEST_TIMEOUT)
    set(arg_TEST_TIMEOUT ${PLEXANT_TEST_GUARD})
  endif()
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/test_watchdog.cpp)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(emulator "$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>")
  set(program "$<TARGET_FILE:${target}>")
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[${program}]==])
  if(NOT EXISTS [==[${tests_file}]==]
     OR NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${program}]==]
     OR NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${PLEXANT_OWN_PROCESS_LIST}]==]
     OR NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${PLEXANT_GTEST_GROUPS_SCRIPT}]==])
    plexant_gtest_groups_write(
      PROGRAM [==[${program}]==]
      EMULATOR [==[${emulator}]==]
      PREFIX [==[${arg_PREFIX}]==]
      WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]
      TEST_TIMEOUT [==[${arg_TEST_TIMEOUT}]==]
      EACH [==[${PLEXANT_TEST_PROCESS_EACH}]==]
      PROPERTIES [==[${arg_PROPERTIES}]==]
      OUTPUT [==[${tests_file}]==])
  endif()
  include([==[${tests_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Bracket-quotes a value for the generated script.
function(plexant_gtest_groups_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

# Run by ctest: lists the program's tests and writes their entries to OUTPUT.
function(plexant_gtest_groups_write)
  cmake_parse_arguments(arg "" "PROGRAM;PREFIX;WORKING_DIRECTORY;TEST_TIMEOUT;EACH;OUTPUT" "EMULATOR;PROPERTIES"
                        ${ARGN})
  execute_process(COMMAND ${arg_EMULATOR} ${arg_PROGRAM} --gtest_list_tests
                  WORKING_DIRECTORY ${arg_WORKING_DIRECTORY} TIMEOUT ${arg_TEST_TIMEOUT}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${arg_PROGRAM} failed (${result}):\n${listing}")
  endif()

  # Suite.Test names that keep a process of their own, from own_process.txt
  # (a name at the start of a line; # starts a comment).
  set(own)
  if(EXISTS ${PLEXANT_OWN_PROCESS_LIST})
    file(STRINGS ${PLEXANT_OWN_PROCESS_LIST} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ #]+)")
        list(APPEND own ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()

  # The listing: "Suite." lines, each followed by "  Test" lines; either may
  # end in "  # TypeParam = ..." or "  # GetParam() = ...".
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  set(suites)
  set(suite)
  foreach(line IN LISTS listing)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite ${CMAKE_MATCH_1})
      list(APPEND suites ${suite})
      set(tests_${suite})
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      list(APPEND tests_${suite} ${CMAKE_MATCH_1})
    endif()
  endforeach()

  plexant_gtest_groups_quote(dir "${arg_WORKING_DIRECTORY}")
  set(command)
  foreach(word IN LISTS arg_EMULATOR ITEMS ${arg_PROGRAM})
    plexant_gtest_groups_quote(word "${word}")
    string(APPEND command " ${word}")
  endforeach()
  set(properties)
  foreach(word IN LISTS arg_PROPERTIES)
    plexant_gtest_groups_quote(word "${word}")
    string(APPEND properties " ${word}")
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    set(grouped)
    set(alone)
    foreach(test IN LISTS tests_${suite})
      if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
        continue()
      elseif(arg_EACH OR "${suite}.${test}" IN_LIST own)
        list(APPEND alone ${test})
      else()
        list(APPEND grouped ${test})
      endif()
    endforeach()
    set(entries)
    if(grouped)
      set(filter "${suite}.*")
      if(alone)
        list(TRANSFORM alone PREPEND "${suite}." OUTPUT_VARIABLE excluded)
        list(JOIN excluded ":" excluded)
        string(APPEND filter ":-${excluded}")
      endif()
      list(LENGTH grouped count)
      list(APPEND entries "${arg_PREFIX}${suite}|${filter}|${count}")
    endif()
    foreach(test IN LISTS alone)
      list(APPEND entries "${arg_PREFIX}${suite}.${test}|${suite}.${test}|1")
    endforeach()
    foreach(entry IN LISTS entries)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 name)
      list(GET entry 1 filter)
      list(GET entry 2 count)
      # ctest's limit: every test of the entry at its own limit, at most an hour.
      math(EXPR timeout "${arg_TEST_TIMEOUT} * ${count} + 30")
      if(timeout GREATER 3600)
        set(timeout 3600)
      endif()
      plexant_gtest_groups_quote(name "${name}")
      plexant_gtest_groups_quote(filter "--gtest_filter=${filter}")
      # Skipped in ctest's count when every test of the entry was skipped.
      plexant_gtest_groups_quote(skipped "\\[  SKIPPED \\] ${count} tests?, listed below")
      string(APPEND script "add_test(${name}${command} ${filter})\n"
                           "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} TIMEOUT ${timeout}"
                           " ENVIRONMENT PLEXANT_TEST_TIMEOUT=${arg_TEST_TIMEOUT}"
                           " SKIP_REGULAR_EXPRESSION ${skipped}${properties})\n")
    endforeach()
  endforeach()
  file(WRITE ${arg_OUTPUT} "${script}")
endfunction()

cmake_policy(POP)
