# Reads the tests the program holds, in its own order, by asking it for its list (the same
# listing ctest's per-test entries come from). Sets, in the caller's scope:
#   <out>        the names "Suite.Test" of every test that runs (disabled ones left out)
#   <out>_FILES  for each name, in the same order, the source file that defines it
function(vantor_list_tests program launcher out)
  set(xml "${CMAKE_CURRENT_BINARY_DIR}/test-list-${out}.xml")
  file(REMOVE "${xml}")
  execute_process(
    COMMAND ${launcher} "${program}" --gtest_list_tests "--gtest_output=xml:${xml}"
    OUTPUT_VARIABLE ignored
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
  if(NOT result EQUAL 0 OR NOT EXISTS "${xml}")
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${errors}")
  endif()
  file(READ "${xml}" listing)
  file(REMOVE "${xml}")
  # One element per line. Parameter values in the listing may hold anything; names hold no
  # list separators or brackets, so these become harmless stand-ins first.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "[" "(" listing "${listing}")
  string(REPLACE "]" ")" listing "${listing}")
  string(REPLACE "\\" "/" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(suite "")
  set(names "")
  set(files "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ *<testsuite name=\"([^\"]+)\"")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ *<testcase name=\"([^\"]+)\".* file=\"([^\"]*)\"")
      set(test "${CMAKE_MATCH_1}")
      set(file "${CMAKE_MATCH_2}")
      # The framework never runs these unless asked to.
      if(suite MATCHES "(^|/)DISABLED_" OR test MATCHES "^DISABLED_")
        continue()
      endif()
      list(APPEND names "${suite}.${test}")
      list(APPEND files "${file}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
  set(${out}_FILES "${files}" PARENT_SCOPE)
endfunction()
