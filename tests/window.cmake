# The native OpenGL window under Xvfb and a window manager (Openbox, then
# Metacity), driven with xdotool and xrandr.
add_executable(window_native_test window_native_test.cpp)
# The real X11 keyboard: the window's keys must reach updateKeyboard.
target_link_libraries(window_native_test PRIVATE vorlak_toolkit_window vorlak_toolkit_scene_bitmaps vorlak_platform_x11
  GTest::gtest)
target_compile_definitions(window_native_test PRIVATE VORLAK_FONT_DIR="${PROJECT_SOURCE_DIR}/toolkit/scene/fonts")
foreach(manager openbox metacity)
  set(name window.native)
  if(NOT manager STREQUAL openbox)
    set(name window.native_${manager})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
            --wm ${manager} $<TARGET_FILE:window_native_test>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "VORLAK_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/${manager}")
endforeach()

# Twenty starts in a row of each program on a server that resets when its last
# client leaves (Xvfb's default), with no window manager.
add_test(NAME window.starts_game
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --reset ${CMAKE_SOURCE_DIR}/tests/window_start_test.sh game
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images 20)
add_test(NAME window.starts_demo
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --reset ${CMAKE_SOURCE_DIR}/tests/window_start_test.sh demo
          $<TARGET_FILE:vorlak-scene-demo> ${CMAKE_BINARY_DIR}/SceneDemo 20)
