# Records and replays: the replay files' lines, recorded games replayed to
# their boards and scores, and a game recorded through the real window.

# A three-player game typed into the real window with --record, replayed to the
# same last picture and scores, at the recorded pace and with --fast.
add_test(NAME replay.window
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/replay_window_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)
