# Run by CTest before the tests (cmake -P): lists the suites of one GoogleTest program and writes
# a CTest file registering each suite as one test, `<program> --gtest_filter=<suite>.*`.
#
# Starting a program of the sanitized build costs a few tenths of a second (loading and
# relocating the libraries, the sanitizers' set-up and leak check), far more than most of its
# cases take; one start per suite instead of one per case cut the test run several times over.
#
# In: PROGRAM, WORKING_DIRECTORY, OUTPUT (the CTest file to write), PROPERTIES_FILE (a file
# holding the set_tests_properties arguments every suite gets).

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result
                TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}\n${errors}")
endif()

file(READ "${PROPERTIES_FILE}" properties)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(out "")
foreach(line IN LISTS lines)
  # Suites start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."); their
  # cases are indented below them.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND out "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==] "
                      "--gtest_also_run_disabled_tests)\n"
                      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
                      "${properties})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${out}")
