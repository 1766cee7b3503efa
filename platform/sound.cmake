# Sound output: our own small sound library on OpenAL Soft, with libsndfile for
# decoding. Only this library talks to them.
add_library(vorlak_platform_sound ${CMAKE_CURRENT_SOURCE_DIR}/sound_output.cpp)
# ALSA only to quiet the error lines it prints while OpenAL Soft looks for a card.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# libsndfile is linked: OpenAL Soft's PulseAudio back end loads it anyway, so
# opening it only with the first sound file saved nothing measurable.
target_link_libraries(vorlak_platform_sound PUBLIC vorlak_source_root PkgConfig::OPENAL PkgConfig::ALSA
  PRIVATE PkgConfig::SNDFILE)

# The game's programs open those three libraries at run time, when the sound
# output first calls them after the first frame, rather than having the loader
# bring them and libsndfile's codecs in before main: these objects, linked into
# the program, define what the sound output calls (with --as-needed, so that the
# libraries above drop out of the program's list). Only their headers here.
vorlak_library_soname(VORLAK_OPENAL_SONAME OPENAL openal)
vorlak_library_soname(VORLAK_SNDFILE_SONAME SNDFILE sndfile)
vorlak_library_soname(VORLAK_ALSA_SONAME ALSA asound)
# The tests open them by these names too.
set(VORLAK_SOUND_SONAMES OPENAL_SONAME="${VORLAK_OPENAL_SONAME}" SNDFILE_SONAME="${VORLAK_SNDFILE_SONAME}"
  ALSA_SONAME="${VORLAK_ALSA_SONAME}" CACHE INTERNAL "")
add_library(vorlak_platform_sound_at_run_time OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/sound_libraries.cpp)
target_include_directories(vorlak_platform_sound_at_run_time PRIVATE ${OPENAL_INCLUDE_DIRS} ${SNDFILE_INCLUDE_DIRS}
  ${ALSA_INCLUDE_DIRS})
target_compile_definitions(vorlak_platform_sound_at_run_time PRIVATE ${VORLAK_SOUND_SONAMES})
target_link_libraries(vorlak_platform_sound_at_run_time PUBLIC vorlak_source_root vorlak_platform_libraries)
target_link_options(vorlak_platform_sound_at_run_time INTERFACE LINKER:--as-needed)
