# A start-up thread's lowered priority and short time slice, as the kernel reports them.
add_executable(foundation_thread_priority_test ${CMAKE_CURRENT_SOURCE_DIR}/foundation_thread_priority_test.cpp)
target_link_libraries(foundation_thread_priority_test PRIVATE vorlak_platform_thread_priority GTest::gtest_main
  Threads::Threads)
gtest_discover_tests(foundation_thread_priority_test TEST_PREFIX "foundation.thread_priority."
  PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)
