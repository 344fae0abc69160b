# velmora_add_test(NAME name SOURCES ... [LIBS ...])
# One GoogleTest program per call, registered with CTest as one entry: under
# Wine each entry costs one process start, so a program is never split into
# per-case entries. The same sources build natively and cross-built.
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

function(velmora_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} velmora_test_support ${VELMORA_GTEST_LIBS} velmora_warnings)
  # Tests that load the plug-in find it next to themselves.
  if(TARGET velmora)
    add_dependencies(${T_NAME} velmora)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
