# Sound output: our own small sound library on OpenAL Soft, with libsndfile for
# decoding. Only this library talks to them.
add_library(vorlak_platform_sound ${CMAKE_CURRENT_SOURCE_DIR}/sound_output.cpp)
# ALSA only to quiet the error lines it prints while OpenAL Soft looks for a card.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# libsndfile is linked: OpenAL Soft's PulseAudio back end loads it anyway, so
# opening it only with the first sound file saved nothing measurable.
target_link_libraries(vorlak_platform_sound PUBLIC vorlak_source_root PkgConfig::OPENAL PkgConfig::ALSA
  PRIVATE PkgConfig::SNDFILE)
