# Frame-cycle benchmark (not a test): bench/run_frame_bench.sh BUILD_DIR runs it.
add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE vorlak_app vorlak_platform_null)
add_dependencies(frame_bench stage_images stage_fonts)

# The reference: one full-screen picture per frame, with GLUT and GL alone.
add_executable(reference_frame ${CMAKE_CURRENT_LIST_DIR}/reference_frame.cpp)
target_link_libraries(reference_frame PRIVATE vorlak_source_root GLUT::GLUT OpenGL::GL)

# The benchmark's scenes as pictures, to compare builds pixel for pixel.
add_executable(frame_capture ${CMAKE_CURRENT_LIST_DIR}/frame_capture.cpp)
target_link_libraries(frame_capture PRIVATE vorlak_app vorlak_platform_null)
add_dependencies(frame_capture stage_images stage_fonts)

# Preloaded counter of the GL calls per frame.
add_library(gl_call_count SHARED ${CMAKE_CURRENT_LIST_DIR}/gl_call_count.c)
target_link_libraries(gl_call_count PRIVATE ${CMAKE_DL_LIBS})

# Input to picture in the real game, driven from a process of its own with XTest
# and watched with XDamage: bench/run_latency_bench.sh runs it.
pkg_check_modules(VORLAK_BENCH_X_DRIVER REQUIRED IMPORTED_TARGET xtst xdamage)
add_executable(input_latency ${CMAKE_CURRENT_LIST_DIR}/input_latency.cpp)
target_link_libraries(input_latency PRIVATE PkgConfig::VORLAK_BENCH_X_DRIVER X11::X11)

# What the game's libraries cost by themselves: the reference with the game's
# pictures, fonts, sound output and game controllers opened through them.
vorlak_library_soname(VORLAK_BENCH_SDL2_SONAME SDL2 SDL2)
vorlak_library_soname(VORLAK_BENCH_SDL2_IMAGE_SONAME SDL2_IMAGE SDL2_image)
pkg_check_modules(VORLAK_BENCH_ALSA REQUIRED IMPORTED_TARGET alsa)
find_package(JPEG REQUIRED)
add_executable(floor_frame ${CMAKE_CURRENT_LIST_DIR}/floor_frame.cpp)
target_link_libraries(floor_frame PRIVATE vorlak_source_root GLUT::GLUT OpenGL::GL Freetype::Freetype
                      PkgConfig::OPENAL PkgConfig::VORLAK_BENCH_ALSA PkgConfig::SNDFILE JPEG::JPEG ${CMAKE_DL_LIBS})
target_include_directories(floor_frame PRIVATE ${SDL2_INCLUDE_DIRS} ${SDL2_IMAGE_INCLUDE_DIRS})
target_compile_definitions(floor_frame PRIVATE SDL2_SONAME="${VORLAK_BENCH_SDL2_SONAME}"
                           SDL2_IMAGE_SONAME="${VORLAK_BENCH_SDL2_IMAGE_SONAME}")
add_dependencies(floor_frame stage_images stage_fonts)
