# velmora_add_test(NAME name SOURCES ... [LIBS ...] [TSAN])
# One GoogleTest program per call, registered with CTest as one entry: under
# Wine each entry costs one process start, so a program is never split into
# per-case entries. The same sources build natively and cross-built.
# TSAN: the program exercises threads; it carries the label "tsan" and is one
# of the programs the target velmora_tsan_tests builds, so that the
# ThreadSanitizer run (preset native-tsan) builds and runs only these.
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
endif()

function(velmora_add_test)
  cmake_parse_arguments(T "TSAN" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE velmora_test_main ${T_LIBS} velmora_test_support ${VELMORA_GTEST_LIBS}
    velmora_warnings)
  # Tests that load the plug-in find it next to themselves.
  if(TARGET velmora)
    add_dependencies(${T_NAME} velmora)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_TSAN)
    set_tests_properties(${T_NAME} PROPERTIES LABELS tsan)
    add_dependencies(velmora_tsan_tests ${T_NAME})
  endif()
endfunction()
