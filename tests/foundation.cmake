# Shell and media foundation: clock, input, fatal exit, pictures, sprites, start-up.
add_executable(foundation_input_test foundation_input_test.cpp)
target_link_libraries(foundation_input_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
target_compile_definitions(foundation_input_test PRIVATE TEST_DATA="${VORLAK_TEST_DATA}")
gtest_discover_tests(foundation_input_test TEST_PREFIX "foundation." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# Needs a display: one Xvfb for the whole binary.
add_executable(foundation_media_test foundation_media_test.cpp)
target_link_libraries(foundation_media_test PRIVATE vorlak_app vorlak_platform_null PkgConfig::SDL2_IMAGE GTest::gtest_main)
target_compile_definitions(foundation_media_test PRIVATE TEST_DATA="${VORLAK_TEST_DATA}")
add_test(NAME foundation.media COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:foundation_media_test>
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The draw list as data: no display.
add_executable(foundation_draw_list_test foundation_draw_list_test.cpp)
target_link_libraries(foundation_draw_list_test PRIVATE vorlak_pictures GTest::gtest_main)
add_test(NAME foundation.draw_list COMMAND foundation_draw_list_test)

# The real X11 keyboard layer, typed into with xdotool.
add_executable(foundation_keyboard_test foundation_keyboard_test.cpp)
target_link_libraries(foundation_keyboard_test PRIVATE vorlak_platform_x11 GLUT::GLUT GTest::gtest_main)
add_test(NAME foundation.keyboard COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:foundation_keyboard_test>)

# The real binary: start-up failure, first frame and Escape.
add_test(NAME foundation.startup
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/foundation_startup_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots)

# The real binary's window with no window manager: quick clicks, a window
# destroyed by another client, no display or no GLX, class and icon.
foreach(part clicks destroyed display identity)
  add_test(NAME foundation.window_${part}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/foundation_window_test.sh ${part}
            $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots
            ${CMAKE_BINARY_DIR}/app/${VORLAK_APP_ID}.desktop ${CMAKE_SOURCE_DIR}/app/vorlak.png)
endforeach()

# tests/with_xvfb.sh itself: stopped by TERM, it leaves no command and no server.
add_test(NAME foundation.with_xvfb
  COMMAND ${CMAKE_SOURCE_DIR}/tests/foundation_with_xvfb_test.sh ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh)

# The platform is chosen by design, not by link order: a program that calls only
# the frame clock, with the platform named first, links and runs.
add_executable(foundation_clock_link_test foundation_clock_link_test.cpp)
target_link_libraries(foundation_clock_link_test PRIVATE vorlak_platform_null vorlak_ground_state)
add_test(NAME foundation.clock_link COMMAND foundation_clock_link_test)

# The command line: the option reader and the game's options.
add_executable(foundation_options_test foundation_options_test.cpp)
target_link_libraries(foundation_options_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
gtest_discover_tests(foundation_options_test TEST_PREFIX "foundation." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_MODE PRE_TEST)

# The command line of both real programs, with no display: help, version, bad arguments.
add_test(NAME foundation.command_line
  COMMAND ${CMAKE_SOURCE_DIR}/tests/foundation_command_line_test.sh $<TARGET_FILE:vorlak>
          $<TARGET_FILE:vorlak-scene-demo> ${PROJECT_VERSION})

# Keys of one's own: key names, the settings file's path and its reading.
add_executable(foundation_key_settings_test foundation_key_settings_test.cpp)
target_link_libraries(foundation_key_settings_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
gtest_discover_tests(foundation_key_settings_test TEST_PREFIX "foundation." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_MODE PRE_TEST)

# The frame's wait for fresh input: on pipes, and on the real X11 platform's
# connections with our own GLUT window, driven with XTest.
pkg_check_modules(VORLAK_TEST_XTST REQUIRED IMPORTED_TARGET xtst)
add_executable(foundation_input_wait_test foundation_input_wait_test.cpp)
target_link_libraries(foundation_input_wait_test PRIVATE vorlak_platform_x11 GLUT::GLUT PkgConfig::VORLAK_TEST_XTST
  X11::X11 GTest::gtest_main)
add_test(NAME foundation.input_wait
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:foundation_input_wait_test>)
