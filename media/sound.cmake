# The sound system: slot tables, ranges and fades over the sound output.
add_library(vorlak_sound STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound.cpp)
target_link_libraries(vorlak_sound PUBLIC vorlak_media_base vorlak_platform_sound)
