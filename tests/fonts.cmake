# Glyph fonts. fonts_setup: the font records and the staged font files, no display.
# fonts_gl: glyph textures, text placement and GL state under a private Xvfb.
# Both run in the build folder, which holds Images/lego.ttf and Images/bebas.ttf.
add_executable(fonts_setup_tests fonts_setup_tests.cpp)
target_link_libraries(fonts_setup_tests PRIVATE vorlak_fonts GTest::gtest_main)
add_dependencies(fonts_setup_tests stage_fonts)
add_test(NAME fonts_setup COMMAND fonts_setup_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(fonts_gl_tests fonts_gl_tests.cpp)
target_link_libraries(fonts_gl_tests PRIVATE vorlak_fonts GLUT::GLUT OpenGL::GLU OpenGL::GL
  PkgConfig::SDL2_IMAGE GTest::gtest)
add_dependencies(fonts_gl_tests stage_fonts)
add_test(NAME fonts_gl COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:fonts_gl_tests>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
