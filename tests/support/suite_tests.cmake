# Run by ctest before the tests (kobu_discover_suites in tests/CMakeLists.txt):
# lists the tests of a test program and writes one ctest entry per test
# suite (<program>.<suite>), which runs the whole suite in one process. A
# suite's cost is its number of tests, so ctest starts the longest first.
#
# kobu_write_suite_tests(<program> <list file> <label> <timeout>)
function(kobu_write_suite_tests program list_file label timeout)
  execute_process(
    COMMAND "${program}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(suite AND line MATCHES "^  [^ ]")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  # Two programs may hold suites of one name: the program names the entry.
  get_filename_component(name "${program}" NAME_WE)
  set(content "")
  foreach(suite IN LISTS suites)
    string(APPEND content
      "add_test([=[${name}.${suite}]=] [=[${program}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${name}.${suite}]=] PROPERTIES LABELS [=[${label}]=] COST ${count_${suite}}"
      " TIMEOUT ${timeout})\n")
  endforeach()
  file(WRITE "${list_file}" "${content}")
endfunction()
