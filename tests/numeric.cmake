# Numeric toolkit: vectors, the orientation test, merge sorts and the ranking.
add_executable(numeric_tests
  ${CMAKE_CURRENT_LIST_DIR}/numeric_vectors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numeric_sorting_test.cpp)
target_link_libraries(numeric_tests PRIVATE vorlak_toolkit_numeric GTest::gtest_main)
gtest_discover_tests(numeric_tests TEST_PREFIX "numeric." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)

# Failing scratch allocations: the C allocator is wrapped for this binary alone.
# The sorts are compiled into it, as the wrap reaches only what is linked
# statically, which a shared numeric library (BUILD_SHARED_LIBS) is not.
add_executable(numeric_scratch_tests ${CMAKE_CURRENT_LIST_DIR}/numeric_scratch_test.cpp
  ${PROJECT_SOURCE_DIR}/toolkit/numeric/sorting.cpp)
target_link_libraries(numeric_scratch_tests PRIVATE vorlak_ground_helpers GTest::gtest_main)
target_link_options(numeric_scratch_tests PRIVATE -Wl,--wrap=malloc)
gtest_discover_tests(numeric_scratch_tests TEST_PREFIX "numeric." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)
