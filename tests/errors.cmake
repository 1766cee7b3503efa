# Failures handed back to the program: a fatal-error handler that returns, and
# per family a table of failure paths driven with it (no display needed). The
# sound family's table runs in both sound binaries (sound.cmake), the numeric
# one with the failing allocator (numeric.cmake), the window's closes in
# window_native_test (window.cmake).
add_executable(errors_fatal_test errors_fatal_test.cpp)
target_link_libraries(errors_fatal_test PRIVATE vorlak_ground_helpers GTest::gtest_main)
add_test(NAME errors.fatal COMMAND errors_fatal_test WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(errors.fatal PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S})

# Each family's test, and what it links.
set(VORLAK_ERROR_TESTS
  "files|vorlak_toolkit_files"
  "pictures|vorlak_pictures"
  "scene_bitmaps|vorlak_toolkit_scene vorlak_ground_state vorlak_platform_null"
  "fonts|vorlak_fonts"
  "window|vorlak_toolkit_window vorlak_platform_null")
foreach(entry ${VORLAK_ERROR_TESTS})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 family)
  list(GET entry 1 libraries)
  separate_arguments(libraries)
  add_executable(errors_${family}_test errors_${family}_test.cpp)
  target_link_libraries(errors_${family}_test PRIVATE ${libraries} GTest::gtest_main)
  add_test(NAME errors.${family} COMMAND errors_${family}_test)
  set_tests_properties(errors.${family} PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S})
endforeach()
# The fonts' truncated copy is made from a staged font.
add_dependencies(errors_fonts_test stage_fonts)
target_compile_definitions(errors_fonts_test PRIVATE VORLAK_TEST_FONT="${CMAKE_BINARY_DIR}/Images/lego.ttf")
