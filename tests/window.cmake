# The native OpenGL window under Xvfb and Openbox, driven with xdotool and xrandr.
add_executable(window_native_test window_native_test.cpp)
# The real X11 keyboard: the window's keys must reach updateKeyboard.
target_link_libraries(window_native_test PRIVATE vorlak_toolkit_window vorlak_platform_x11 GTest::gtest)
add_test(NAME window.native
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
          $<TARGET_FILE:window_native_test>)
set_tests_properties(window.native PROPERTIES ENVIRONMENT "VORLAK_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
