# The game's sound output with its libraries opened at run time: linked as the
# game links it, so that the loader brings none of them.
add_executable(sound_libraries_tests ${CMAKE_CURRENT_SOURCE_DIR}/sound_libraries_tests.cpp)
target_link_libraries(sound_libraries_tests PRIVATE vorlak_platform_sound vorlak_platform_sound_at_run_time
  GTest::gtest_main ${CMAKE_DL_LIBS})
target_compile_definitions(sound_libraries_tests PRIVATE ${VORLAK_SOUND_SONAMES})
gtest_discover_tests(sound_libraries_tests TEST_PREFIX "sound.libraries." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S}
  ENVIRONMENT "ALSOFT_DRIVERS=null" DISCOVERY_TIMEOUT 30)
# The game itself needs none of them, and lends its stand-ins to no library.
add_test(NAME links.game_sound_at_run_time
  COMMAND ${CMAKE_SOURCE_DIR}/tests/game_sound_links_test.sh $<TARGET_FILE:vorlak>)
