# The test behind the ctest entry "batch/every-test-once": every test the program holds runs
# in exactly one of the batch entries ctest has registered, and no batch names a test the
# program does not hold. It asks both sides afresh: the program for its list, ctest for the
# entries it would run under the label "batch".
cmake_minimum_required(VERSION 3.20)
include("${CONFIG}")
include("${CMAKE_CURRENT_LIST_DIR}/TestList.cmake")

vantor_list_tests("${TEST_PROGRAM}" "${TEST_LAUNCHER}" tests)

get_filename_component(build "${BATCH_FILE}" DIRECTORY)
execute_process(
  COMMAND "${CTEST_COMMAND}" --show-only=json-v1 -L batch
  WORKING_DIRECTORY "${build}"
  OUTPUT_VARIABLE json
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list its entries (${result})")
endif()

set(batched "")
string(JSON entries GET "${json}" tests)
string(JSON last LENGTH "${entries}")
math(EXPR last "${last} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${entries}" ${i})
  string(JSON name GET "${entry}" name)
  string(JSON command ERROR_VARIABLE no_command GET "${entry}" command)
  if(no_command OR NOT command MATCHES "\"--fork-each\"")
    continue()
  endif()
  if(NOT command MATCHES "\"--gtest_filter=([^\"]*)\"")
    message(SEND_ERROR "${name} runs without a filter: it would run every test")
    continue()
  endif()
  string(REPLACE ":" ";" names "${CMAKE_MATCH_1}")
  list(APPEND batched ${names})
endforeach()

# How many batches name each test, kept in one variable per name.
foreach(test IN LISTS batched)
  if(DEFINED "times_${test}")
    math(EXPR "times_${test}" "${times_${test}} + 1")
  else()
    set("times_${test}" 1)
  endif()
endforeach()
set(problems "")
foreach(test IN LISTS tests)
  set("held_${test}" TRUE)
  if(NOT DEFINED "times_${test}")
    string(APPEND problems "  in no batch: ${test}\n")
  elseif(NOT "${times_${test}}" EQUAL 1)
    string(APPEND problems "  in ${times_${test}} batches: ${test}\n")
  endif()
endforeach()
foreach(test IN LISTS batched)
  if(NOT "${held_${test}}")
    string(APPEND problems "  in a batch but not in the program: ${test}\n")
    set("held_${test}" TRUE)
  endif()
endforeach()
list(LENGTH tests total)
if(problems)
  message(FATAL_ERROR "The batches do not cover the ${total} tests once each:\n${problems}")
endif()
message(STATUS "All ${total} tests are in exactly one batch")
