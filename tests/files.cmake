# Tests of the file and text toolkit and its POSIX layer.
add_executable(files_tests
  ${CMAKE_CURRENT_LIST_DIR}/files_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_fields_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_cursor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_config_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_runner_test.cpp)
target_link_libraries(files_tests PRIVATE vorlak_toolkit_files GTest::gtest_main)
gtest_discover_tests(files_tests TEST_PREFIX "files." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)
