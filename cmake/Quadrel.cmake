# Helpers shared by every folder's CMakeLists.

# Our own code is built with -Wall -Wextra; with QUADREL_WERROR (the test build and CI's
# checks) warnings are errors. It is off by default so that a user's build does not stop on a
# warning that one compiler version raises at one optimisation level. Third-party headers come
# in as system includes through their imported targets.
function(quadrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QUADREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quadrel_add_library(<name> <folder-relative sources...> [LIBS <libs...>])
# A shared library of the system. Includes are written from the repository root.
function(quadrel_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  quadrel_warnings(${name})
endfunction()

# quadrel_add_tests(<name> <sources...> LIBS <libs...> [LABELS <labels...>]
#                   [ENVIRONMENT <VAR=value...>] [OWN_DISPLAY])
# One GoogleTest executable, its cases registered with CTest one by one. OWN_DISPLAY gives each
# test an X server of its own (tools/own-display.sh), for tests that read the screen back or
# simulate input, which a window of a test running beside them would cover; they run one at a time.
function(quadrel_add_tests name)
  if(NOT QUADREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_DISPLAY" "" "LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  quadrel_warnings(${name})
  set(props TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_OWN_DISPLAY)
    set_target_properties(${name} PROPERTIES
                          CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/own-display.sh)
    list(APPEND props RESOURCE_LOCK own-display)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES ${props})
endfunction()

# quadrel_glob(<var> <folder>): the .cpp files of one folder (not its subfolders).
function(quadrel_glob var folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# quadrel_add_fuzz(<name> <target source> LIBS <libs...> SEEDS <runner arguments...>
#                  [UNREAD <file>])
# A fuzz target (LLVMFuzzerTestOneInput, and quadrelFuzzAccepted: whether it read the last input).
# With QUADREL_FUZZ (clang) libFuzzer drives it; otherwise the shared runner
# (fonts/fuzz/FuzzMain.cpp) runs it as the test <name>Seeds with the given arguments (seed files
# or folders, --mutations N, --reach P). Every seed must be read unless its name starts with
# "refused-". UNREAD names a file the target does not read, not so named: the test
# <name>UnreadSeedFails shows that the runner fails on it. Programs go to fuzz/.
option(QUADREL_FUZZ "Build the fuzz targets for libFuzzer (needs clang)" OFF)
function(quadrel_add_fuzz name source)
  cmake_parse_arguments(ARG "" "UNREAD" "LIBS;SEEDS" ${ARGN})
  if(QUADREL_FUZZ)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(QUADREL_TESTS)
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fonts/fuzz/FuzzMain.cpp)
    add_test(NAME ${name}Seeds COMMAND ${name} ${ARG_SEEDS})
    set_tests_properties(${name}Seeds PROPERTIES TIMEOUT 300)
    if(ARG_UNREAD)
      add_test(NAME ${name}UnreadSeedFails COMMAND ${name} ${ARG_UNREAD})
      set_tests_properties(${name}UnreadSeedFails PROPERTIES WILL_FAIL TRUE TIMEOUT 60)
    endif()
  else()
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  quadrel_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
