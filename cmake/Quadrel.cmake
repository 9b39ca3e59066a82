# Helpers shared by every folder's CMakeLists.

# Our own code is built with -Wall -Wextra; with QUADREL_WERROR (the test build and CI's
# checks) warnings are errors. It is off by default so that a user's build does not stop on a
# warning that one compiler version raises at one optimisation level. Third-party headers come
# in as system includes through their imported targets.
function(quadrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # In a unity build every source after the first reads to GCC like a header, and a test fixture
  # from a source's anonymous namespace would be reported as a base with internal linkage.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(QUADREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quadrel_precompile(<target> [WX] [GTEST] [OCCT])
# Precompiled headers: every translation unit of our code parses some hundred thousand lines of
# the standard library (and the toolkit's, the test framework's or OpenCASCADE's) before its own;
# a target parses them once. Only outside headers go in, so that editing our own headers does not
# rebuild the precompiled one; the header check compiles every header of ours without it. OpenGL
# headers stay out: GLEW must come before them.
set(QUADREL_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <limits>
    <map> <memory> <set> <sstream> <string> <unordered_map> <utility> <vector>)
set(QUADREL_PCH_WX <wx/string.h> <wx/event.h> <wx/filename.h> <wx/window.h> <wx/image.h>
    <wx/log.h> <wx/utils.h>)
set(QUADREL_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
set(QUADREL_PCH_OCCT <Standard_Failure.hxx> <gp_Pnt.hxx> <TColStd_Array1OfReal.hxx>
    <TColStd_Array1OfInteger.hxx> <TColgp_Array1OfPnt.hxx> <TColgp_Array2OfPnt.hxx>
    <Geom_BSplineCurve.hxx> <Geom_BSplineSurface.hxx> <TopoDS_Shape.hxx>)
# The libraries whose users see the toolkit's headers.
set(QUADREL_WX_LIBS Panelry Corvane Plugrite QuadrelApp RenderPlugCore QuadrelPluginCommon)
function(quadrel_precompile target)
  cmake_parse_arguments(ARG "WX;GTEST;OCCT" "" "" ${ARGN})
  set(headers ${QUADREL_PCH_STD})
  foreach(kind WX GTEST OCCT)
    if(ARG_${kind})
      list(APPEND headers ${QUADREL_PCH_${kind}})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Unity builds: a target's sources are compiled a dozen to a translation unit, which parses the
# shared headers and instantiates the shared templates once for all of them (less than half the
# compile time of separate units). Names at file scope of a source file (anonymous namespaces,
# statics) must therefore differ between the sources of one target.
option(QUADREL_UNITY "Compile each target's sources in batches (unity build)" ON)
function(quadrel_unity target)
  if(QUADREL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
endfunction()

# quadrel_program_optimisation(<target>): the test programs, fuzz targets and benchmarks of the
# sanitized Debug build (the test build) at -Og instead of the build's -O1. Their code is mostly
# assertions, GoogleTest's macros and the peers' templates, whose instrumented -O1 compile took
# twice the time of -Og (alias analysis and inlining of the expanded assertions), while they run
# little code of their own: the libraries under test keep -O1, and the sanitizers and warnings
# see the programs as before.
function(quadrel_program_optimisation target)
  if(QUADREL_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-Og>)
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
  quadrel_precompile_for(${name} ${ARG_LIBS})
  quadrel_unity(${name})
endfunction()

# quadrel_precompile_for(<target> <libs...> [GTEST]): the toolkit's headers too when the target
# or one of the libraries it links is a toolkit user.
function(quadrel_precompile_for target)
  cmake_parse_arguments(ARG "GTEST" "" "" ${ARGN})
  set(kinds)
  foreach(lib ${target} ${ARG_UNPARSED_ARGUMENTS})
    if(lib IN_LIST QUADREL_WX_LIBS OR lib STREQUAL "Panelry::wx")
      set(kinds WX)
    endif()
  endforeach()
  if(ARG_GTEST)
    list(APPEND kinds GTEST)
  endif()
  quadrel_precompile(${target} ${kinds})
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
#                   [ENVIRONMENT <VAR=value...>] [OWN_DISPLAY] [RESOURCE_LOCK <name>])
# One GoogleTest executable, registered with CTest suite by suite (cmake/GTestSuites.cmake: a
# start of a sanitized program costs more than most suites' cases together). Window programs
# (labelled gui or OWN_DISPLAY) register their cases one by one: each case gets a process of its
# own, with no window or toolkit state left by the cases before it.
# OWN_DISPLAY gives each test an X server of its own (tools/own-display.sh), for tests that read
# the screen back or simulate input, which a window of a test running beside them would cover.
# Tests of one RESOURCE_LOCK never run at the same time.
function(quadrel_add_tests name)
  if(NOT QUADREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_DISPLAY" "RESOURCE_LOCK" "LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  quadrel_warnings(${name})
  quadrel_program_optimisation(${name})
  quadrel_precompile_for(${name} ${ARG_LIBS} GTEST)
  set_property(GLOBAL APPEND PROPERTY QUADREL_TEST_PROGRAMS ${name})
  quadrel_unity(${name})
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
  endif()
  # Tests of one lock run one after another: started first (a high cost), their chain runs
  # beside the other tests instead of after them.
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_RESOURCE_LOCK} COST 1000)
  endif()
  if(ARG_OWN_DISPLAY OR "gui" IN_LIST ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES ${props})
    return()
  endif()
  # The suites are listed when CTest starts, after the program was built, as
  # gtest_discover_tests does for cases. The properties are bracketed, so that the lists of
  # LABELS and ENVIRONMENT stay one value each.
  set(properties "TIMEOUT 300")
  foreach(key LABELS ENVIRONMENT RESOURCE_LOCK)
    if(ARG_${key})
      string(APPEND properties " ${key} [==[${ARG_${key}}]==]")
    endif()
  endforeach()
  if(ARG_RESOURCE_LOCK)
    string(APPEND properties " COST 1000")
  endif()
  set(QUADREL_SUITES_NAME ${name})
  set(QUADREL_SUITES_BASE ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites)
  set(QUADREL_SUITES_DIR ${CMAKE_BINARY_DIR}/tests)
  file(CONFIGURE OUTPUT ${QUADREL_SUITES_BASE}_properties.txt CONTENT "${properties}" @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/GTestSuitesInclude.cmake.in ${QUADREL_SUITES_BASE}_include.cmake.in @ONLY)
  file(GENERATE OUTPUT ${QUADREL_SUITES_BASE}_include.cmake INPUT ${QUADREL_SUITES_BASE}_include.cmake.in)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${QUADREL_SUITES_BASE}_include.cmake)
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
    # The runner is compiled once for all fuzz targets.
    if(NOT TARGET QuadrelFuzzMain)
      add_library(QuadrelFuzzMain OBJECT ${PROJECT_SOURCE_DIR}/fonts/fuzz/FuzzMain.cpp)
      quadrel_warnings(QuadrelFuzzMain)
      quadrel_program_optimisation(QuadrelFuzzMain)
    endif()
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE QuadrelFuzzMain)
    quadrel_program_optimisation(${name})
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

# quadrel_check_headers(<target> <folders...>)
# With the tests, every header of the folders (their subfolders too, less tests/ and testing/) is
# compiled alone, syntax only, with the flags of the library it belongs to: a header that leans on
# its includer's includes fails the build. One generated source a header; tools/syntax-only.sh
# runs the compiler with -fsyntax-only and leaves the object file empty, so that the check is
# incremental like any other compile.
function(quadrel_check_headers target)
  if(NOT QUADREL_TESTS)
    return()
  endif()
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${folder}/*.h)
    list(FILTER headers EXCLUDE REGEX "/(tests|testing)/")
    foreach(header ${headers})
      string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
      set(source ${CMAKE_BINARY_DIR}/header-check/${source})
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
      list(APPEND sources ${source})
    endforeach()
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(check ${target}HeaderCheck)
  add_library(${check} OBJECT ${sources})
  # The library's own flags, private ones included, and what it links.
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  target_link_libraries(${check} PRIVATE ${target})
  set_target_properties(${check} PROPERTIES
                        CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/tools/syntax-only.sh
                        UNITY_BUILD OFF)
endfunction()

# quadrel_precompile_owner(<owner> HEADERS <headers...> [LIBS <libs...>] [OPTIONS <options...>])
# An object library that only makes a precompiled header for programs to share (REUSE_FROM): with
# the programs' libraries (for their flags) and options, and an executable's position-independent
# code (-fPIE, not a library's -fPIC: GCC refuses a header made with the other). Programs that
# reuse it wait for the header alone, not for a program that made it to link.
function(quadrel_precompile_owner owner)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/generated/${owner}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Empty.cpp.in ${source} COPYONLY)
  add_library(${owner} OBJECT ${source})
  target_link_libraries(${owner} PRIVATE ${ARG_LIBS})
  target_compile_options(${owner} PRIVATE ${ARG_OPTIONS})
  set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    target_compile_options(${owner} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  target_precompile_headers(${owner} PRIVATE ${ARG_HEADERS})
endfunction()

# quadrel_usage_flags(<var> <libs...>): the compile definitions and options that the libraries
# and what they pass on bring to the targets that link them.
function(quadrel_usage_flags var)
  set(seen)
  set(flags)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    if(lib IN_LIST seen)
      continue()
    endif()
    if(NOT TARGET ${lib})
      # An imported target of another folder, not seen from here: its name stands for its flags.
      if(lib MATCHES "::")
        list(APPEND flags ${lib})
      endif()
      continue()
    endif()
    list(APPEND seen ${lib})
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(values ${lib} ${property})
      if(values)
        list(APPEND flags ${values})
      endif()
    endforeach()
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${var} "${flags}" PARENT_SCOPE)
endfunction()

# Once every folder is read, the test programs with the same precompiled headers and the same
# options share one precompiled header instead of making one each (the standard library's, the
# test framework's and for some the toolkit's: seconds of parsing per program), made with the
# first program's options and libraries (quadrel_precompile_owner). A program with headers or
# options of its own (its own, or from the libraries it links) keeps its own header. GCC checks
# that a header fits the unit that includes it: -Winvalid-pch, an error here, says so if it
# does not.
function(quadrel_share_test_headers)
  get_property(programs GLOBAL PROPERTY QUADREL_TEST_PROGRAMS)
  foreach(program ${programs})
    get_target_property(headers ${program} PRECOMPILE_HEADERS)
    get_target_property(options ${program} COMPILE_OPTIONS)
    get_target_property(libs ${program} LINK_LIBRARIES)
    quadrel_usage_flags(usage ${libs})
    string(SHA1 key "${headers}|${options}|${usage}")
    list(APPEND keys ${key})
    list(APPEND group_${key} ${program})
  endforeach()
  list(REMOVE_DUPLICATES keys)
  set(count 0)
  foreach(key ${keys})
    list(LENGTH group_${key} size)
    if(size LESS 2)
      continue()
    endif()
    list(GET group_${key} 0 first)
    math(EXPR count "${count} + 1")
    set(owner QuadrelTestPrecompiled${count})
    get_target_property(libs ${first} LINK_LIBRARIES)
    get_target_property(headers ${first} PRECOMPILE_HEADERS)
    get_target_property(options ${first} COMPILE_OPTIONS)
    quadrel_precompile_owner(${owner} HEADERS ${headers} LIBS ${libs} OPTIONS ${options})
    foreach(program ${group_${key}})
      set_property(TARGET ${program} PROPERTY PRECOMPILE_HEADERS)
      target_precompile_headers(${program} REUSE_FROM ${owner})
    endforeach()
  endforeach()
endfunction()
if(QUADREL_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quadrel_share_test_headers)
endif()
