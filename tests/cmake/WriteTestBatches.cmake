# Run after each build of the tests' program: lists its tests and writes the ctest entries
# that run them in batches, one program start per batch and one forked child per test
# ("--fork-each"). The list comes from the program itself, so a new test always lands in a
# batch. Settings come from the file CONFIG names (written when the build is configured):
#   TEST_PROGRAM, TEST_LAUNCHER   the program and what it runs under (environment, launcher)
#   BATCH_FILE                    the ctest include file to write
#   BATCH_SIZE                    tests per batch
#   LONG_TESTS, LONG_BATCH_SIZE   a regular expression over source files whose tests each
#                                 take many seconds (they play the whole game), and the
#                                 smaller batches they go in, so one batch never holds up
#                                 the end of a parallel run
#   LONG_WEIGHT                   how many ordinary tests one of those counts for, so ctest
#                                 starts the longest batches first
#   TEST_TIMEOUT                  seconds a single test may take
#   CHECK_SCRIPT, CTEST_COMMAND   for the entry that checks every test is in one batch
cmake_minimum_required(VERSION 3.20)
include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/TestList.cmake")

vantor_list_tests("${TEST_PROGRAM}" "${TEST_LAUNCHER}" tests)

# Whole suites stay together where they fit; a suite bigger than a batch fills batches of
# its own. Long tests and short ones fill separate batches, each kind one batch at a time.
set(batches 0)
foreach(kind short long)
  set(${kind}_tests "")
  set(${kind}_count 0)
endforeach()
set(short_limit ${BATCH_SIZE})
set(long_limit ${LONG_BATCH_SIZE})
macro(close_batch kind)
  if(${kind}_count GREATER 0)
    math(EXPR batches "${batches} + 1")
    set(batch_${batches}_tests "${${kind}_tests}")
    set(batch_${batches}_kind ${kind})
    set(batch_${batches}_count ${${kind}_count})
  endif()
  set(${kind}_tests "")
  set(${kind}_count 0)
endmacro()

list(LENGTH tests total)
set(index 0)
while(index LESS total)
  # One suite: the run of names with the same part before the dot.
  list(GET tests ${index} first)
  list(GET tests_FILES ${index} file)
  string(REGEX REPLACE "\\..*$" "" suite "${first}")
  set(members "")
  while(index LESS total)
    list(GET tests ${index} name)
    string(REGEX REPLACE "\\..*$" "" name_suite "${name}")
    if(NOT name_suite STREQUAL suite)
      break()
    endif()
    list(APPEND members "${name}")
    math(EXPR index "${index} + 1")
  endwhile()

  if(file MATCHES "${LONG_TESTS}")
    set(kind long)
  else()
    set(kind short)
  endif()
  list(LENGTH members size)
  math(EXPR fitted "${${kind}_count} + ${size}")
  if(fitted GREATER ${kind}_limit)
    close_batch(${kind})
  endif()
  foreach(name IN LISTS members)
    if(${kind}_count EQUAL ${kind}_limit)
      close_batch(${kind})
    endif()
    list(APPEND ${kind}_tests "${name}")
    math(EXPR ${kind}_count "${${kind}_count} + 1")
  endforeach()
endwhile()
close_batch(short)
close_batch(long)

set(launcher "")
foreach(part IN LISTS TEST_LAUNCHER)
  string(APPEND launcher " [==[${part}]==]")
endforeach()

set(content "# Written by tests/cmake/WriteTestBatches.cmake after each build of the tests; do not edit.\n")
foreach(batch RANGE 1 ${batches})
  if(batches EQUAL 0)
    break()
  endif()
  string(LENGTH "${batch}" digits)
  set(number "${batch}")
  while(digits LESS 3)
    string(PREPEND number "0")
    math(EXPR digits "${digits} + 1")
  endwhile()
  set(name "batch/${number}")
  string(REPLACE ";" ":" filter "${batch_${batch}_tests}")
  set(n ${batch_${batch}_count})
  if(batch_${batch}_kind STREQUAL long)
    math(EXPR cost "${n} * ${LONG_WEIGHT}")
  else()
    set(cost ${n})
  endif()
  math(EXPR timeout "${n} * ${TEST_TIMEOUT} + 60")
  string(APPEND content
    "add_test([==[${name}]==]${launcher} [==[${TEST_PROGRAM}]==] --fork-each [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS batch COST ${cost} TIMEOUT ${timeout})\n")
endforeach()
string(APPEND content
  "add_test([==[batch/every-test-once]==] [==[${CMAKE_COMMAND}]==] -D [==[CONFIG=${CONFIG}]==]"
  " -P [==[${CHECK_SCRIPT}]==])\n"
  "set_tests_properties([==[batch/every-test-once]==] PROPERTIES LABELS batch)\n")

# Rewritten only when it changes, so ctest's view of the file stays put between builds.
if(EXISTS "${BATCH_FILE}")
  file(READ "${BATCH_FILE}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${BATCH_FILE}" "${content}")
endif()
message(STATUS "Test batches: ${total} tests in ${batches} batches")
