# Run after each build of the tests' program (or a change of its settings): lists its tests and writes the ctest entries
# that run them. A suite runs in one process (one entry named after the suite), so the
# sanitized program's start and its leak check at exit are paid once per suite instead of
# once per test. Suites whose tests need a process of their own each get one entry per test
# ("Suite.Test"). The list comes from the program itself, so a new test always lands in an
# entry. Settings come from the file CONFIG names (written when the build is configured):
#   TEST_PROGRAM, TEST_LAUNCHER   the program and what it runs under (environment, launcher)
#   ENTRY_FILE                    the ctest include file to write
#   ONE_BY_ONE                    a regular expression over suite names: these suites' tests
#                                 each start the program afresh
#   GAME_TESTS, GAME_WEIGHT       a regular expression over source files whose tests play
#                                 the sample game (many seconds each), and how many short
#                                 tests one of those counts for, so ctest starts the longest
#                                 entries first and no long one holds up the end of the run
#   TEST_TIMEOUT, GAME_TIMEOUT    seconds a test may take, one that plays the sample game or
#                                 another: an entry's limit is the sum over its tests...
#   ENTRY_TIMEOUT_MIN, _MAX       ...held within these seconds
cmake_minimum_required(VERSION 3.20)
include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/TestList.cmake")

vantor_list_tests("${TEST_PROGRAM}" "${TEST_LAUNCHER}" tests)

set(launcher "")
foreach(part IN LISTS TEST_LAUNCHER)
  string(APPEND launcher " [==[${part}]==]")
endforeach()

set(content "# Written by tests/cmake/WriteTestEntries.cmake after each build of the tests; do not edit.\n")
set(entries 0)
# Adds one entry that runs the tests FILTER selects, weighing COST, with a time limit of
# ALLOWED seconds (the sum of its tests' limits).
macro(add_entry name filter cost allowed)
  set(timeout ${allowed})
  if(timeout LESS ENTRY_TIMEOUT_MIN)
    set(timeout ${ENTRY_TIMEOUT_MIN})
  elseif(timeout GREATER ENTRY_TIMEOUT_MAX)
    set(timeout ${ENTRY_TIMEOUT_MAX})
  endif()
  string(APPEND content
    "add_test([==[${name}]==]${launcher} [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES COST ${cost} TIMEOUT ${timeout})\n")
  math(EXPR entries "${entries} + 1")
endmacro()

list(LENGTH tests total)
set(index 0)
while(index LESS total)
  # One suite: the run of names with the same part before the dot.
  list(GET tests ${index} first)
  string(REGEX REPLACE "\\..*$" "" suite "${first}")
  set(members "")
  set(costs "")
  set(limits "")
  while(index LESS total)
    list(GET tests ${index} name)
    string(REGEX REPLACE "\\..*$" "" name_suite "${name}")
    if(NOT name_suite STREQUAL suite)
      break()
    endif()
    list(GET tests_FILES ${index} file)
    list(APPEND members "${name}")
    if(file MATCHES "${GAME_TESTS}")
      list(APPEND costs ${GAME_WEIGHT})
      list(APPEND limits ${GAME_TIMEOUT})
    else()
      list(APPEND costs 1)
      list(APPEND limits ${TEST_TIMEOUT})
    endif()
    math(EXPR index "${index} + 1")
  endwhile()

  if(suite MATCHES "${ONE_BY_ONE}")
    foreach(name cost limit IN ZIP_LISTS members costs limits)
      add_entry("${name}" "${name}" ${cost} ${limit})
    endforeach()
  else()
    string(REPLACE ";" "+" cost "${costs}")
    string(REPLACE ";" "+" limit "${limits}")
    math(EXPR cost "${cost}")
    math(EXPR limit "${limit}")
    add_entry("${suite}" "${suite}.*" ${cost} ${limit})
  endif()
endwhile()

file(WRITE "${ENTRY_FILE}" "${content}")
message(STATUS "Tests: ${total} tests in ${entries} ctest entries")
