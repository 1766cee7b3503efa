# Every example of examples/ run briefly: the console ones print what they
# read, the window ones draw 40 frames under a private Xvfb and leave their
# last one in the build's screenshots/examples/ as NAME.png.
if(TARGET files_config_file)
  set(EXAMPLE_SHOTS ${CMAKE_BINARY_DIR}/screenshots/examples)
  set(EXAMPLE_RUNS
    "files_config_file|console|width is now 1024"
    "files_text_cursor|console|Mercury   0.39 AU   88 days"
    "files_command_list|console|second line"
    "numeric_sorting|console|Ben  59.1 s  place 1"
    "sound_play_stop|sound|stopping: silent at"
    "scene_shapes|window"
    "scene_bitmap_text|window"
    "scene_picking|picking"
    "scene_flying_camera|window"
    "window_native|window"
    "scene_gliding_nodes|nodes")
  foreach(run ${EXAMPLE_RUNS})
    string(REPLACE "|" ";" run "${run}")
    list(GET run 0 name)
    list(GET run 1 kind)
    set(expected "")
    list(LENGTH run fields)
    if(fields GREATER 2)
      list(GET run 2 expected)
    endif()
    add_test(NAME examples.${name}
      COMMAND ${CMAKE_SOURCE_DIR}/tests/example_run.sh ${kind} $<TARGET_FILE:${name}>
              ${CMAKE_CURRENT_BINARY_DIR}/examples/${name} ${EXAMPLE_SHOTS} "${expected}")
  endforeach()
endif()
