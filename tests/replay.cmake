# Records and replays: the replay files' lines, recorded games replayed to
# their boards and scores, and a game recorded through the real window.

# A three-player game typed into the real window with --record, replayed to the
# same last picture and scores, at the recorded pace and with --fast.
add_test(NAME replay.window
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/replay_window_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots
          ${VORLAK_TEST_DATA}/replays/two_games.vrec)

# Recorded games replayed with no window to their boards and scores.
add_executable(replay_games_test replay_games_test.cpp)
target_link_libraries(replay_games_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
target_compile_definitions(replay_games_test PRIVATE VORLAK_TEST_DATA="${VORLAK_TEST_DATA}")
add_dependencies(replay_games_test stage_images)
add_test(NAME replay.games COMMAND replay_games_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The replay files' lines, written and read back, and damaged ones refused.
add_executable(replay_file_test replay_file_test.cpp)
target_link_libraries(replay_file_test PRIVATE vorlak_replay_file vorlak_platform_null GTest::gtest_main)
gtest_discover_tests(replay_file_test TEST_PREFIX "replay." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S}
  DISCOVERY_MODE PRE_TEST)

# Damaged replays refused by the real binary with one line, before any window.
add_test(NAME replay.damaged
  COMMAND ${CMAKE_SOURCE_DIR}/tests/replay_damaged_test.sh $<TARGET_FILE:vorlak>
          ${VORLAK_TEST_DATA}/replays/three_players.vrec)
