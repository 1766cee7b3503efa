# Each toolkit library alone in a program, and what that program needs.
set(TOOLKIT_LINK_PROGRAMS)
set(familyNumber 0)
foreach(entry files=vorlak_toolkit_files numeric=vorlak_toolkit_numeric scene=vorlak_toolkit_scene_core
    window=vorlak_toolkit_window scene_bitmaps=vorlak_toolkit_scene_bitmaps)
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 family)
  list(GET entry 1 library)
  math(EXPR familyNumber "${familyNumber} + 1")
  add_executable(toolkit_link_${family} toolkit_link_test.cpp)
  target_compile_definitions(toolkit_link_${family} PRIVATE LINK_FAMILY=${familyNumber})
  target_link_libraries(toolkit_link_${family} PRIVATE ${library} vorlak_platform_null)
  # Every library the target's link closure names becomes a NEEDED entry, used or not.
  target_link_options(toolkit_link_${family} PRIVATE -Wl,--no-as-needed)
  list(APPEND TOOLKIT_LINK_PROGRAMS ${family}=$<TARGET_FILE:toolkit_link_${family}>)
endforeach()
add_test(NAME links.toolkit_libraries
  COMMAND ${CMAKE_SOURCE_DIR}/tests/toolkit_links_test.sh $<TARGET_FILE:vorlak> ${TOOLKIT_LINK_PROGRAMS})
# The scene library loads no pictures: it calls no routine of media's pictures,
# where its bitmap fonts and markers do.
add_test(NAME links.scene_without_pictures
  COMMAND ${CMAKE_SOURCE_DIR}/tests/toolkit_links_test.sh --no-pictures $<TARGET_FILE:vorlak_toolkit_scene_core>
          $<TARGET_FILE:vorlak_toolkit_scene_bitmaps>)
