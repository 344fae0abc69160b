# velmora_add_test(NAME name SOURCES ... [LIBS ...] [TSAN] [TIMEOUT seconds])
# One GoogleTest program per call, registered with CTest as one entry: under
# Wine each entry costs one process start, so a program is never split into
# per-case entries. The same sources build natively and cross-built.
# TSAN: the program exercises threads; it carries the label "tsan" and is one
# of the programs the target velmora_tsan_tests builds, so that the
# ThreadSanitizer run (preset native-tsan) builds and runs only these.
#
# The suite is compiled in four configurations, so how a test program
# compiles decides most of the test run's time. The sources of a program are
# compiled together as one unit (a unity build, CMake's UNITY_BUILD): the
# headers, GoogleTest's templates and the standard library's are then
# compiled once a program instead of once a file. The rule this sets for test
# sources: within one program, every name at file scope is unique across its
# files, in anonymous namespaces and statics too (name a helper for what it
# is about: kCutResponseLength, not kLength), and a macro a file defines for
# itself is #undef'd at its end. A clash shows as a redefinition (or
# shadowing) error in CMakeFiles/<program>.dir/Unity/unity_0_cxx.cxx, which
# includes the program's sources in the order of SOURCES. A file that cannot
# keep the rule is compiled on its own:
#   set_source_files_properties(x_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# In the unoptimized builds (the sanitizer presets) the programs also share
# one precompiled header of GoogleTest and the standard headers the tests use
# most. GCC 12 drops the warning pragmas of libstdc++'s own headers from a
# precompiled header, and its optimizer then reports false -Warray-bounds
# and -Wstringop-* findings inside them; the optimized builds compile without
# one, so that every warning stays on.
#
# The code under test is compiled by its own targets with the build's
# flags. In the optimized native build the test code (the programs and
# their helper libraries, everything under tests/) is compiled at -Og
# instead: it compiles in half the time of -O2, keeps the warnings that need
# the optimizer's flow analysis, and only drives and checks the libraries,
# whose code stays as the product builds it. The 32-bit x86 build keeps
# -O2: there a function returns a double through the x87 stack, which turns
# a signalling NaN quiet, so what -Og leaves uninlined changes the bits a
# test expects (the frame codec's NaN cases fail). The unoptimized builds
# (the sanitizer presets) stay at -O0.
string(TOUPPER "${CMAKE_BUILD_TYPE}" velmora_build_type)
set(velmora_optimized_build OFF)
if("${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${velmora_build_type}}" MATCHES "(^| )-O([1-3sz]|fast)?( |$)")
  set(velmora_optimized_build ON)
endif()
set(VELMORA_TEST_CODE_OPTIONS)
if(velmora_optimized_build AND NOT (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$"))
  set(VELMORA_TEST_CODE_OPTIONS -Og)
endif()

if(VELMORA_TESTS)
  if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest as sources for exactly this case.
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(VELMORA_GTEST_LIBS GTest::gtest GTest::gmock)
  else()
    find_package(GTest REQUIRED)
    set(VELMORA_GTEST_LIBS GTest::gtest GTest::gmock)
  endif()
endif()

if(VELMORA_TESTS AND NOT TARGET velmora_tsan_tests)
  add_custom_target(velmora_tsan_tests)

  set(VELMORA_TEST_PCH OFF)
  if(NOT velmora_optimized_build
     OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 13)
    set(VELMORA_TEST_PCH ON)
  endif()
  if(VELMORA_TEST_PCH)
    # A precompiled header serves only compiles with the flags and
    # definitions it was made with (further definitions are fine), so the
    # one the test programs share is made by a program of its own that has
    # nothing but their common flags.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velmora_test_pch.cpp CONTENT "int main() { return 0; }\n")
    add_executable(velmora_test_pch ${CMAKE_BINARY_DIR}/velmora_test_pch.cpp)
    target_link_libraries(velmora_test_pch PRIVATE ${VELMORA_GTEST_LIBS} velmora_warnings)
    target_precompile_headers(velmora_test_pch PRIVATE
      <gtest/gtest.h>
      <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <limits> <memory> <string>
      <vector>)
  endif()
endif()

# The programs that take longest in some configuration (editor_teardown
# under Wine, host_jobs_tests under ThreadSanitizer, ...) start first, so that
# the rest of a suite runs beside them instead of after them: a fresh build
# folder has no timings of an earlier run for CTest to order by.
set(VELMORA_LONG_TESTS editor_teardown host_jobs_tests dsp_response_test dsp_fft_test editor_grouping)

function(velmora_add_test)
  cmake_parse_arguments(T "TSAN" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE velmora_test_main ${T_LIBS} velmora_test_support ${VELMORA_GTEST_LIBS}
    velmora_warnings)
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  if(VELMORA_TEST_PCH)
    target_precompile_headers(${T_NAME} REUSE_FROM velmora_test_pch)
  endif()
  # Tests that load the plug-in find it next to themselves.
  if(TARGET velmora)
    add_dependencies(${T_NAME} velmora)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_NAME IN_LIST VELMORA_LONG_TESTS)
    set_tests_properties(${T_NAME} PROPERTIES COST 1000)
  endif()
  if(T_TSAN)
    set_tests_properties(${T_NAME} PROPERTIES LABELS tsan)
    add_dependencies(velmora_tsan_tests ${T_NAME})
  endif()
endfunction()

# velmora_own_desktop(NAME): under Wine, the test program runs on an X screen
# of its own and in a Wine desktop of its own (scripts/wine-run.sh). A
# program that shows windows, reads the screen back, moves the pointer or
# opens modal dialogs then owns the focus, the activation and the pixels it
# looks at, and runs beside the others instead of alone. Natively each
# program has its own headless screen anyway.
function(velmora_own_desktop name)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT VELMORA_OWN_DESKTOP=1)
  endif()
endfunction()
