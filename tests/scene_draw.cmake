# Scene drawing: bitmap fonts, 3D primitives, markers, key rows and the tunnel.
# scene_draw_font: the description reader, measuring, the font table and the
# fatal messages, no display. scene_draw_gl: vertex counts through primitive
# queries and feedback mode, GL state, and screenshots (scene_draw_*.png in the
# build folder's screenshots/) under a private Xvfb. The platform is listed
# after the shell libraries that call it.
add_executable(scene_draw_font_tests scene_draw_font_test.cpp)
target_link_libraries(scene_draw_font_tests PRIVATE vorlak_toolkit_scene vorlak_ground_state vorlak_platform_null GTest::gtest_main)
add_test(NAME scene_draw_font COMMAND scene_draw_font_tests)

add_executable(scene_draw_gl_tests scene_draw_gl_test.cpp)
target_link_libraries(scene_draw_gl_tests PRIVATE vorlak_toolkit_scene vorlak_ground_state vorlak_platform_null vorlak_test_golden GLUT::GLUT OpenGL::GLU OpenGL::GL
  PkgConfig::SDL2_IMAGE GTest::gtest)
target_compile_definitions(scene_draw_gl_tests PRIVATE
  VORLAK_SCENE_FONT="${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/bebas_neue_24")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
add_test(NAME scene_draw_gl COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh --gtest $<TARGET_FILE:scene_draw_gl_tests>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(scene_draw_gl PROPERTIES LABELS golden)

# The toolkit links without the game. The link closures of the toolkit, the demo
# and the display-free font tests (every library they reach through their link
# libraries) hold neither vorlak_app nor GLUT, and their binaries none of the
# game's window code; the game is checked the same way to show the checks see it.
function(vorlakLinkClosure target closureVar)
  set(closure ${${closureVar}})
  get_target_property(type ${target} TYPE)
  set(libraries)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND libraries ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND libraries ${interface})
  endif()
  foreach(library ${libraries})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(NOT library IN_LIST closure)
      list(APPEND closure ${library})
      if(TARGET ${library})
        vorlakLinkClosure(${library} closure)
      endif()
    endif()
  endforeach()
  set(${closureVar} ${closure} PARENT_SCOPE)
endfunction()
set(SCENE_LINK_CLOSURES ${CMAKE_CURRENT_BINARY_DIR}/scene_link_closures.txt)
file(WRITE ${SCENE_LINK_CLOSURES} "")
foreach(target vorlak vorlak_toolkit_scene vorlak-scene-demo scene_draw_font_tests)
  set(closure)
  vorlakLinkClosure(${target} closure)
  list(JOIN closure " " closure)
  file(APPEND ${SCENE_LINK_CLOSURES} "${target}: ${closure}\n")
endforeach()
add_test(NAME scene_draw.links_without_game
  COMMAND ${CMAKE_SOURCE_DIR}/tests/scene_links_test.sh ${SCENE_LINK_CLOSURES} $<TARGET_FILE:vorlak>
          $<TARGET_FILE:vorlak-scene-demo> $<TARGET_FILE:scene_draw_font_tests>)
