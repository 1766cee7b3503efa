# Scene drawing: bitmap fonts, 3D primitives, markers, key rows and the tunnel.
# scene_draw_font: the description reader, measuring, the font table and the
# fatal messages, no display. scene_draw_gl: vertex counts through primitive
# queries and feedback mode, GL state, and screenshots (scene_draw_*.png in the
# build folder's screenshots/) under a private Xvfb. The platform is listed
# after the shell libraries that call it.
add_executable(scene_draw_font_tests scene_draw_font_test.cpp)
target_link_libraries(scene_draw_font_tests PRIVATE vorlak_toolkit_scene vorlak_app vorlak_shell_state vorlak_platform_null GTest::gtest_main)
add_test(NAME scene_draw_font COMMAND scene_draw_font_tests)

add_executable(scene_draw_gl_tests scene_draw_gl_test.cpp)
target_link_libraries(scene_draw_gl_tests PRIVATE vorlak_toolkit_scene vorlak_app vorlak_shell_state vorlak_platform_null GLUT::GLUT OpenGL::GLU OpenGL::GL
  PkgConfig::SDL2_IMAGE GTest::gtest)
target_compile_definitions(scene_draw_gl_tests PRIVATE
  VORLAK_SCENE_FONT="${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/roboto_condensed_24")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
add_test(NAME scene_draw_gl COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:scene_draw_gl_tests>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
