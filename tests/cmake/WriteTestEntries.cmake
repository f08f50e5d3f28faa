# Run after each build of the tests' program (or a change of its settings): lists its tests
# and writes the ctest entries that run them. The suites of one test file run in one process
# (one entry named after the file: its path under tests/ without the extension), so the
# sanitized program's start and its leak check at exit are paid once per file instead of once
# per suite or test. A suite whose tests span files runs with the file of its first test.
# Suites whose tests need a process of their own each get one entry per test ("Suite.Test"),
# and suites that need a process no other suite has used one entry named after the suite.
# The list comes from the program itself, so a new test always lands in an entry. Settings
# come from the file CONFIG names (written when the build is configured):
#   TEST_PROGRAM, TEST_LAUNCHER   the program and what it runs under (environment, launcher)
#   ENTRY_FILE                    the ctest include file to write
#   ONE_BY_ONE                    a regular expression over suite names: these suites' tests
#                                 each start the program afresh
#   ALONE                         a regular expression over suite names: each of these suites
#                                 runs in a process of its own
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

# What the entries run, each a test file or a suite alone, in the order its first test comes;
# per entry (by a key made of its file's path or its suite's name) the filters of its suites,
# their weight and their time allowed.
set(files "")
foreach(name file IN ZIP_LISTS tests tests_FILES)
  string(REGEX REPLACE "\\..*$" "" suite "${name}")
  if(file MATCHES "${GAME_TESTS}")
    set(cost ${GAME_WEIGHT})
    set(allowed ${GAME_TIMEOUT})
  else()
    set(cost 1)
    set(allowed ${TEST_TIMEOUT})
  endif()
  if(suite MATCHES "${ONE_BY_ONE}")
    add_entry("${name}" "${name}" ${cost} ${allowed})
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${suite}" suite_key)
  if(NOT DEFINED home_${suite_key})
    set(home_${suite_key} "${file}")
    if(suite MATCHES "${ALONE}")
      set(home_${suite_key} "${suite}")
    endif()
    string(MAKE_C_IDENTIFIER "${home_${suite_key}}" key)
    if(NOT DEFINED filters_${key})
      list(APPEND files "${home_${suite_key}}")
      set(filters_${key} "")
      set(cost_${key} 0)
      set(allowed_${key} 0)
    endif()
    list(APPEND filters_${key} "${suite}.*")
  endif()
  string(MAKE_C_IDENTIFIER "${home_${suite_key}}" key)
  math(EXPR cost_${key} "${cost_${key}} + ${cost}")
  math(EXPR allowed_${key} "${allowed_${key}} + ${allowed}")
endforeach()

foreach(file IN LISTS files)
  string(MAKE_C_IDENTIFIER "${file}" key)
  string(REGEX REPLACE "^(.*/)?tests/" "" entry "${file}")
  string(REGEX REPLACE "\\.[^./]*$" "" entry "${entry}")
  list(JOIN filters_${key} ":" filter)
  add_entry("${entry}" "${filter}" ${cost_${key}} ${allowed_${key}})
endforeach()

file(WRITE "${ENTRY_FILE}" "${content}")
list(LENGTH tests total)
message(STATUS "Tests: ${total} tests in ${entries} ctest entries")
