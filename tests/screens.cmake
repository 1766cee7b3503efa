# The whole game on the real binary, under Xvfb. Set VORLAK_UPDATE_DOCS=ON to
# copy the menu and three-player screenshots into docs/.
option(VORLAK_UPDATE_DOCS "End-to-end test refreshes the screenshots in docs/" OFF)
set(SCREENS_DOCS_ARGUMENT "")
if(VORLAK_UPDATE_DOCS)
  set(SCREENS_DOCS_ARGUMENT ${CMAKE_SOURCE_DIR}/docs)
endif()
add_test(NAME screens.end_to_end
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_end_to_end_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots ${SCREENS_DOCS_ARGUMENT})

# Menu, game screen and frame cycle with scripted input, drawn under Xvfb.
add_executable(screens_frame_test screens_frame_test.cpp)
target_link_libraries(screens_frame_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
add_dependencies(screens_frame_test stage_images stage_fonts)
add_test(NAME screens.frames COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_frame_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The sprite batch against single sprites, pixel for pixel.
add_executable(screens_pixels_test screens_pixels_test.cpp)
target_link_libraries(screens_pixels_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
add_dependencies(screens_pixels_test stage_images stage_fonts)
add_test(NAME screens.pixels COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_pixels_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# cmake --install into a scratch prefix, then the launcher starts the game.
add_test(NAME screens.install
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_install_test.sh ${CMAKE_BINARY_DIR}
          ${VORLAK_APP_ID})


# Every screen of the game against its golden picture.
add_executable(screens_golden_test screens_golden_test.cpp)
target_link_libraries(screens_golden_test PRIVATE vorlak_app vorlak_platform_null vorlak_test_golden)
add_dependencies(screens_golden_test stage_images stage_fonts)
add_test(NAME screens.golden COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_golden_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(screens.golden PROPERTIES LABELS golden)

# The menu drawn before the game's own pictures and font load is the same.
add_executable(screens_menu_first_test screens_menu_first_test.cpp)
target_link_libraries(screens_menu_first_test PRIVATE vorlak_app vorlak_platform_null vorlak_test_golden)
add_dependencies(screens_menu_first_test stage_images stage_fonts)
add_test(NAME screens.menu_first COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_menu_first_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# Frames that would look the same are not drawn, and what the window shows is
# every frame's full drawing.
add_executable(screens_unchanged_test screens_unchanged_test.cpp)
target_link_libraries(screens_unchanged_test PRIVATE vorlak_app vorlak_platform_null X11::X11 OpenGL::GLX GTest::gtest_main)
add_dependencies(screens_unchanged_test stage_images stage_fonts)
add_test(NAME screens.unchanged COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_unchanged_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
# A new deal each launch; --seed N replays one.
add_test(NAME screens.deal
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_deal_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)

# Full screen at 1920 x 1080 under a window manager.
add_test(NAME screens.full_screen
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
          ${CMAKE_SOURCE_DIR}/tests/screens_full_screen_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(screens.full_screen PROPERTIES ENVIRONMENT "VORLAK_XVFB_SCREEN=1920x1080x24")

# Gamepads on SDL's virtual joysticks in the frame cycle, under Xvfb.
add_executable(screens_gamepad_test screens_gamepad_test.cpp)
target_link_libraries(screens_gamepad_test PRIVATE vorlak_app vorlak_platform_null vorlak_test_golden
  PkgConfig::SDL2 GTest::gtest_main)
add_dependencies(screens_gamepad_test stage_images stage_fonts)
add_test(NAME screens.gamepads COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_gamepad_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# Keys of one's own, typed with xdotool; by position with setxkbmap us.
add_test(NAME screens.own_keys
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_keys_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)

# The seven cell pictures told apart in grey and by colour-blind eyes.
add_executable(screens_cells_test screens_cells_test.cpp)
target_link_libraries(screens_cells_test PRIVATE PkgConfig::SDL2_IMAGE GTest::gtest_main)
target_compile_definitions(screens_cells_test PRIVATE VORLAK_IMAGES="${CMAKE_SOURCE_DIR}/Images")
add_test(NAME screens.cells COMMAND screens_cells_test)

# F11 out of full screen gives the window back its size: with no window manager,
# with Openbox, and with a manager that leaves that to the program.
add_executable(forgetful_window_manager forgetful_window_manager.cpp)
target_link_libraries(forgetful_window_manager PRIVATE X11::X11)
add_test(NAME screens.leave_full_screen
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_leave_full_screen_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images)
foreach(manager openbox forgetful)
  set(wm ${manager})
  if(manager STREQUAL forgetful)
    set(wm $<TARGET_FILE:forgetful_window_manager>)
  endif()
  add_test(NAME screens.leave_full_screen_${manager}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh --wm ${wm}
            ${CMAKE_SOURCE_DIR}/tests/screens_leave_full_screen_test.sh $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images)
endforeach()

# The installed launcher hands the game its arguments.
add_test(NAME screens.launcher_arguments
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_launcher_arguments_test.sh
          ${CMAKE_BINARY_DIR})

# Computer players on the real binary: --computer plays with no key pressed.
add_test(NAME screens.computer
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_computer_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)

# Full screen on screens of other shapes: the letterboxed three-player screen
# (a golden picture at 1280 x 1024) and sprite edges that fall between pixels.
add_executable(screens_letterbox_test screens_letterbox_test.cpp)
target_link_libraries(screens_letterbox_test PRIVATE vorlak_app vorlak_platform_null vorlak_test_golden)
add_dependencies(screens_letterbox_test stage_images stage_fonts)
foreach(size 1280x1024 1920x1080 1920x1200)
  add_test(NAME screens.letterbox_${size}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_letterbox_test>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(screens.letterbox_${size} PROPERTIES LABELS golden
    ENVIRONMENT "VORLAK_XVFB_SCREEN=${size}x24;VORLAK_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
endforeach()

# Key lines of one's own keys inside their buttons; by position, the letters of
# the layout in use (the X11 platform, setxkbmap us, fr and de).
add_executable(screens_key_lines_test screens_key_lines_test.cpp)
target_link_libraries(screens_key_lines_test PRIVATE vorlak_app vorlak_platform_null vorlak_test_golden)
add_dependencies(screens_key_lines_test stage_images stage_fonts)
add_test(NAME screens.key_lines COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_key_lines_test>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(screens.key_lines PROPERTIES ENVIRONMENT "VORLAK_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
add_executable(screens_key_letters_test screens_key_letters_test.cpp)
target_link_libraries(screens_key_letters_test PRIVATE vorlak_app vorlak_platform_x11 X11::X11 GTest::gtest)
add_test(NAME screens.key_letters COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:screens_key_letters_test>)
