# Numeric toolkit: vectors, the orientation test, merge sorts and the ranking.
add_executable(numeric_tests
  ${CMAKE_CURRENT_LIST_DIR}/numeric_vectors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numeric_sorting_test.cpp)
target_link_libraries(numeric_tests PRIVATE vorlak_toolkit_numeric GTest::gtest_main)
gtest_discover_tests(numeric_tests TEST_PREFIX "numeric." DISCOVERY_TIMEOUT 30)
