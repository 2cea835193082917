# Shared helpers of the build.

# ov_test(name [QT_APP] SOURCES ... LIBS ...): one GoogleTest executable run
# by CTest. QT_APP gives it the shared main() that makes a QApplication.
# Tests run offscreen; OV_TEST_PROGRAM_DIR and OV_TEST_SOURCE_DIR name the
# program folder of the build and the source tree.
function(ov_test name)
  cmake_parse_arguments(T "QT_APP" "" "SOURCES;LIBS" ${ARGN})
  if(T_QT_APP)
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/QtTestMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Qt6::Widgets Qt6::Test)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Qt6::Test)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where the built programs and the sources are, for tests that need them.
  target_compile_definitions(${name} PRIVATE
    OV_TEST_PROGRAM_DIR="${OV_PROGRAM_DIR}" OV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
