# Run by ctest before the tests (kobu_suite_list in tests/CMakeLists.txt):
# lists the tests of a test program and writes ctest entries that each run
# tests of one test suite in one process: <program>.<suite> for a suite of
# up to <tests per entry> tests, else <program>.<suite>.1, .2, ... of that
# many tests each, which ctest runs in parallel. An entry's cost is its
# number of tests, so ctest starts the longest first.
#
# kobu_write_suite_tests(<program> <list file> <label> <timeout> <tests per entry>
#                        [SUITE <suite> NAME <entry> LAUNCHER <command>...]
#                        [ALONE <suite>...])
# SUITE: that suite alone, as <entry> or <entry>.1, .2, ...; LAUNCHER: the
# command that runs the program (for example on an X display of its own);
# ALONE: suites whose tests are each long enough to be an entry of their own.
function(kobu_write_suite_tests program list_file label timeout per_entry)
  cmake_parse_arguments(ARG "" "SUITE;NAME" "LAUNCHER;ALONE" ${ARGN})
  set(launcher "")
  foreach(word IN LISTS ARG_LAUNCHER)
    string(APPEND launcher "[=[${word}]=] ")
  endforeach()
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
      set(tests_${suite} "")
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      list(APPEND tests_${suite} "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Two programs may hold suites of one name: the program names the entry.
  get_filename_component(program_name "${program}" NAME_WE)
  if(ARG_SUITE)
    set(suites "${ARG_SUITE}")
  endif()
  set(content "")
  foreach(suite IN LISTS suites)
    set(name "${program_name}.${suite}")
    if(ARG_NAME)
      set(name "${ARG_NAME}")
    endif()
    list(LENGTH tests_${suite} count)
    set(per_suite_entry ${per_entry})
    # Not IN_LIST: ctest reads this file under the policies of whatever it
    # included before, where IN_LIST may be unknown.
    list(FIND ARG_ALONE "${suite}" alone_at)
    if(NOT alone_at EQUAL -1)
      set(per_suite_entry 1)
    endif()
    if(count EQUAL 0)
      message(FATAL_ERROR "${program} holds no tests of suite ${suite}")
    elseif(count LESS_EQUAL per_suite_entry)
      kobu_suite_entry("${name}" "${suite}.*" ${count})
    else()
      set(first 0)
      set(part 0)
      while(first LESS count)
        list(SUBLIST tests_${suite} ${first} ${per_suite_entry} chunk)
        list(LENGTH chunk size)
        string(REPLACE ";" ":" filter "${chunk}")
        math(EXPR first "${first} + ${per_suite_entry}")
        math(EXPR part "${part} + 1")
        kobu_suite_entry("${name}.${part}" "${filter}" ${size})
      endwhile()
    endif()
  endforeach()
  file(WRITE "${list_file}" "${content}")
endfunction()

# Appends to `content` the entry that runs the tests the filter selects.
macro(kobu_suite_entry entry filter cost)
  string(APPEND content
    "add_test([=[${entry}]=] ${launcher}[=[${program}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${entry}]=] PROPERTIES LABELS [=[${label}]=] COST ${cost}"
    " TIMEOUT ${timeout})\n")
endmacro()
