# Scene toolkit. scene_tests: animated values, nodes, their record and text,
# camera controls on the shell's input state, and the GL-free geometry.
# scene_gl_tests: picking, node matrices, GL state and debug drawing against a
# real GL under a private Xvfb; writes scene_debug.png into the build's screenshots/.
add_executable(scene_tests
  ${CMAKE_CURRENT_LIST_DIR}/scene_node_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_controls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_geometry_test.cpp)
target_link_libraries(scene_tests PRIVATE vorlak_toolkit_scene vorlak_ground_state vorlak_platform_null GTest::gtest_main)
gtest_discover_tests(scene_tests TEST_PREFIX "scene." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)

add_executable(scene_gl_tests ${CMAKE_CURRENT_LIST_DIR}/scene_gl_test.cpp)
target_link_libraries(scene_gl_tests PRIVATE vorlak_toolkit_scene vorlak_ground_state vorlak_platform_null GLUT::GLUT
  PkgConfig::SDL2_IMAGE GTest::gtest)
target_compile_definitions(scene_gl_tests PRIVATE SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_test(NAME scene.gl COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:scene_gl_tests>
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
