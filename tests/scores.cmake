# Best scores: the tables and their lines headless, the scores file on the disk
# in a scratch data folder, and --scores after a game of the real binary.
add_executable(scores_tables_test scores_tables_test.cpp)
target_link_libraries(scores_tables_test PRIVATE vorlak_game vorlak_ground_state vorlak_platform_null GTest::gtest_main)
gtest_discover_tests(scores_tables_test TEST_PREFIX "scores." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S})

add_executable(scores_file_test scores_file_test.cpp)
target_link_libraries(scores_file_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
gtest_discover_tests(scores_file_test TEST_PREFIX "scores." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_MODE PRE_TEST)

add_test(NAME scores.end_to_end
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/scores_end_to_end_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)
