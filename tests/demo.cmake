# The scene demo end to end under Xvfb and Openbox, driven with xdotool. Set
# VORLAK_UPDATE_DOCS=ON to copy its screenshot into docs/.
add_executable(demo_end_to_end_test demo_end_to_end_test.cpp)
target_link_libraries(demo_end_to_end_test PRIVATE vorlak_source_root GTest::gtest_main)
target_compile_definitions(demo_end_to_end_test PRIVATE DEMO_PROGRAM="$<TARGET_FILE:vorlak-scene-demo>"
  DEMO_DATA="${CMAKE_BINARY_DIR}/SceneDemo" DEMO_DESKTOP_FILE="${CMAKE_SOURCE_DIR}/demo/vorlak-scene-demo.desktop.in"
  DEMO_ICON="${CMAKE_SOURCE_DIR}/demo/vorlak-scene-demo.png")
add_dependencies(demo_end_to_end_test vorlak-scene-demo)
set(DEMO_ENVIRONMENT "VORLAK_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
if(VORLAK_UPDATE_DOCS)
  list(APPEND DEMO_ENVIRONMENT "VORLAK_DOCS=${CMAKE_SOURCE_DIR}/docs")
endif()
# Under Openbox, then Metacity.
foreach(manager openbox metacity)
  set(name demo.end_to_end)
  if(NOT manager STREQUAL openbox)
    set(name demo.end_to_end_${manager})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
            --wm ${manager} $<TARGET_FILE:demo_end_to_end_test>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${DEMO_ENVIRONMENT}")
endforeach()

# cmake --install into a scratch prefix, then the launcher starts the demo.
add_test(NAME demo.install
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
          ${CMAKE_SOURCE_DIR}/tests/demo_install_test.sh ${CMAKE_BINARY_DIR} ${VORLAK_DEMO_APP_ID})

# The first frame, its clock held, against tests/golden/scene-demo.png (label
# golden: scripts/update-golden rewrites it).
add_executable(demo_golden_test demo_golden_test.cpp)
target_link_libraries(demo_golden_test PRIVATE vorlak_source_root vorlak_test_golden GTest::gtest_main)
target_compile_definitions(demo_golden_test PRIVATE DEMO_PROGRAM="$<TARGET_FILE:vorlak-scene-demo>"
  DEMO_DATA="${CMAKE_BINARY_DIR}/SceneDemo")
add_dependencies(demo_golden_test vorlak-scene-demo)
add_test(NAME demo.golden
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
          --wm openbox $<TARGET_FILE:demo_golden_test>)
set_tests_properties(demo.golden PROPERTIES LABELS golden)

# Only what changed is drawn, yet the window matches a whole drawing at every
# frame, left alone and under every kind of input.
add_executable(demo_redraw_test demo_redraw_test.cpp)
target_link_libraries(demo_redraw_test PRIVATE vorlak_source_root GTest::gtest_main)
target_compile_definitions(demo_redraw_test PRIVATE DEMO_PROGRAM="$<TARGET_FILE:vorlak-scene-demo>"
  DEMO_DATA="${CMAKE_BINARY_DIR}/SceneDemo")
add_dependencies(demo_redraw_test vorlak-scene-demo)
add_test(NAME demo.redraw
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
          --wm openbox $<TARGET_FILE:demo_redraw_test>)
