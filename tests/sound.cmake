# Sound system tests, run twice: on OpenAL Soft writing a wave file (its file
# backend, set up by the test program) and on the silent output (no device).
add_library(sound_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound_support.cpp)
# libsndfile here only writes tone fixtures in FLAC, OGG and MP3.
target_link_libraries(sound_test_support PUBLIC vorlak_sound GTest::gtest PkgConfig::SNDFILE)

add_executable(sound_wave_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_wave_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_wave_tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_system_tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_handler_tests.cpp)
target_link_libraries(sound_wave_tests PRIVATE sound_test_support)
gtest_discover_tests(sound_wave_tests TEST_PREFIX "sound.wave." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)

add_executable(sound_silent_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_silent_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_silent_tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_system_tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_handler_tests.cpp)
target_link_libraries(sound_silent_tests PRIVATE sound_test_support)
gtest_discover_tests(sound_silent_tests TEST_PREFIX "sound.silent." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)

# Start-up and exit of the sound system, each case in a fresh process with its
# own environment for OpenAL Soft.
add_executable(sound_start_tests ${CMAKE_CURRENT_SOURCE_DIR}/sound_start_tests.cpp)
target_link_libraries(sound_start_tests PRIVATE sound_test_support GTest::gmock)
gtest_discover_tests(sound_start_tests TEST_PREFIX "sound.start." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_TIMEOUT 30)
