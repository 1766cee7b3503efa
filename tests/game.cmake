# Game rules tests: catalogue, player records, rules, the play step and the
# computer players, headless.
add_executable(game_tests
  ${CMAKE_CURRENT_LIST_DIR}/game_catalogue_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_player_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_play_step_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_computer_test.cpp)
# The shell state calls the system services; the null platform provides them.
target_link_libraries(game_tests PRIVATE vorlak_game vorlak_ground_state vorlak_platform_null GTest::gtest_main)
# The fatal-exit tests leave "ERROR.txt" in the working directory: keep it here.
set(GAME_TEST_WORK_DIR ${CMAKE_CURRENT_BINARY_DIR}/game_work)
file(MAKE_DIRECTORY ${GAME_TEST_WORK_DIR})
gtest_discover_tests(game_tests TEST_PREFIX "game." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} WORKING_DIRECTORY ${GAME_TEST_WORK_DIR})
