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

# The sanitizer defaults of the programs labelled gui (cmake/GuiSanitizerDefaults.cpp.in): the
# leak filter of tools/lsan.supp built in, and the thread-local records Mesa upsets left out.
file(READ ${PROJECT_SOURCE_DIR}/tools/lsan.supp quadrel_lsan_suppressions)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/tools/lsan.supp)
set(QUADREL_GUI_SANITIZER_SOURCE ${CMAKE_BINARY_DIR}/generated/GuiSanitizerDefaults.cpp)
configure_file(${PROJECT_SOURCE_DIR}/cmake/GuiSanitizerDefaults.cpp.in
               ${QUADREL_GUI_SANITIZER_SOURCE} @ONLY)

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
  if("gui" IN_LIST ARG_LABELS)
    target_sources(${name} PRIVATE ${QUADREL_GUI_SANITIZER_SOURCE})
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

# quadrel_add_fuzz(<name> <target source> LIBS <libs...> SEEDS <runner arguments...>)
# A fuzz target (LLVMFuzzerTestOneInput). With QUADREL_FUZZ (clang) libFuzzer drives it;
# otherwise the shared runner (fonts/fuzz/FuzzMain.cpp) runs it as the test <name>Seeds with the
# given arguments (seed files or folders, --mutations N). Programs go to fuzz/.
option(QUADREL_FUZZ "Build the fuzz targets for libFuzzer (needs clang)" OFF)
function(quadrel_add_fuzz name source)
  cmake_parse_arguments(ARG "" "" "LIBS;SEEDS" ${ARGN})
  if(QUADREL_FUZZ)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(QUADREL_TESTS)
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fonts/fuzz/FuzzMain.cpp)
    add_test(NAME ${name}Seeds COMMAND ${name} ${ARG_SEEDS})
    set_tests_properties(${name}Seeds PROPERTIES TIMEOUT 300)
  else()
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  quadrel_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
