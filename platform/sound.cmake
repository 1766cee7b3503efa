# Sound output: our own small sound library on OpenAL Soft, with libsndfile for
# decoding. Only this library talks to them.
add_library(vorlak_platform_sound STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound_output.cpp)
# ALSA only to quiet the error lines it prints while OpenAL Soft looks for a card.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# libsndfile is not linked: the output opens it by its soname with the first
# sound file, so that the game, which plays none, never loads it and its codecs.
target_link_libraries(vorlak_platform_sound PUBLIC vorlak_source_root PkgConfig::OPENAL PkgConfig::ALSA ${CMAKE_DL_LIBS})
target_include_directories(vorlak_platform_sound PRIVATE ${SNDFILE_INCLUDE_DIRS})
vorlak_library_soname(VORLAK_SNDFILE_SONAME SNDFILE sndfile)
target_compile_definitions(vorlak_platform_sound PRIVATE SNDFILE_SONAME="${VORLAK_SNDFILE_SONAME}")
