# The toolkit as a package for other programs: its headers under
# include/vorlak/, its libraries, a CMake package (find_package(Vorlak)) with
# one imported target per library, and one pkg-config file per library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The sonames' version (docs/abi.md): major and minor while the major is 0
# (libvorlak-scene.so.0.2), the major alone from 1.0 (libvorlak-scene.so.1).
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(VORLAK_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
  set(VORLAK_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

# The bitmap fonts ready to load, installed beside the package.
set(VORLAK_FONT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/vorlak/fonts)

# Each library of the package: its target, its name in the package (Vorlak::NAME,
# libvorlak-NAME with '_' as '-', vorlak-NAME.pc), what its pkg-config file
# requires (the other libraries of the package by their package names; the
# system's by their pkg-config names) and a one-line description.
set(VORLAK_PACKAGE_LIBRARIES
  "vorlak_ground_helpers|helpers||Fatal exit, number text and file-name helpers"
  "vorlak_platform_system|system|x11 glx gl|X11 keyboard, clocks and desktop size"
  "vorlak_ground_state|state|vorlak-system|Frame clock, key counters, mouse and view size"
  "vorlak_platform_libraries|platform_libraries||Libraries opened at run time"
  "vorlak_platform_files|platform_files||POSIX files, directories and processes"
  "vorlak_platform_sound|platform_sound|openal alsa|sndfile|Sound output on OpenAL Soft"
  "vorlak_platform_native_window|platform_window|x11 xrandr glx gl|X11, GLX and XRandR side of the native window"
  "vorlak_pictures|pictures|vorlak-helpers vorlak-platform-libraries gl|libjpeg|Pictures as OpenGL textures, BMP files, sprites"
  "vorlak_sound|sound|vorlak-helpers vorlak-platform-sound|Sound slots, ranges and fades"
  "vorlak_toolkit_files|files|vorlak-helpers vorlak-platform-files|File and text toolkit"
  "vorlak_toolkit_numeric|numeric|vorlak-helpers|Vectors, orientation test, sorting and ranking"
  "vorlak_toolkit_scene_core|scene|vorlak-numeric vorlak-state vorlak-files vorlak-helpers glu gl|3D scene toolkit: nodes, camera, picking, GL state, shapes"
  "vorlak_toolkit_scene_bitmaps|scene_bitmaps|vorlak-scene vorlak-pictures|Bitmap fonts and markers of the scene toolkit"
  "vorlak_toolkit_window|window|vorlak-platform-window vorlak-state vorlak-helpers vorlak-pictures glu gl|Native OpenGL window on X11")

# The installed headers, "FAMILY|TREE_PATH": a program includes each as
# <vorlak/FAMILY/NAME.h> with nothing but -I<prefix>/include. A family's folder
# holds the headers of its library (Vorlak::FAMILY) and of the platform parts
# those headers show (the sound output's records, the window's X11 side). The
# headers of the game, and the tree's own helpers (program options, the pads'
# keys, the game's settings, the icon decoder), stay out.
set(VORLAK_PUBLIC_HEADERS
  "helpers|ground/helpers/fatal_error.h"
  "helpers|ground/helpers/number_text.h"
  "helpers|ground/helpers/file_names.h"
  "system|platform/system.h"
  "state|ground/state/frame_clock.h"
  "state|ground/state/input.h"
  "state|ground/state/key_codes.h"
  "state|ground/state/key_names.h"
  "state|ground/state/view_size.h"
  "pictures|media/pictures/texture.h"
  "pictures|media/pictures/sprite.h"
  "pictures|media/pictures/bmp.h"
  "pictures|media/pictures/picture_size.h"
  "sound|media/sound/sound.h"
  "sound|platform/sound_output.h"
  "files|toolkit/files/command_runner.h"
  "files|toolkit/files/config_file.h"
  "files|toolkit/files/file_routines.h"
  "files|toolkit/files/text_cursor.h"
  "files|toolkit/files/text_routines.h"
  "numeric|toolkit/numeric/vectors.h"
  "numeric|toolkit/numeric/sorting.h"
  "scene|toolkit/scene/scene_node.h"
  "scene|toolkit/scene/picking.h"
  "scene|toolkit/scene/camera_controls.h"
  "scene|toolkit/scene/gl_state.h"
  "scene|toolkit/scene/primitives.h"
  "scene_bitmaps|toolkit/scene/bitmap_font.h"
  "scene_bitmaps|toolkit/scene/markers.h"
  "window|toolkit/window/native_window.h"
  "window|platform/native_window_x11.h")
set(VORLAK_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

# Writes the installed headers into the build's include/vorlak/ at every build
# (cmake/public_headers.cmake: their includes as <vorlak/FAMILY/NAME.h>, the key
# codes as VORLAK_KEY_*), before anything that includes from the source root is
# compiled. Sets VORLAK_PUBLIC_HEADER_FILES to the written files.
function(vorlak_public_headers)
  # The links that stood here before the headers were written.
  foreach(link files numeric scene window sound ground platform media)
    if(IS_SYMLINK ${VORLAK_PUBLIC_INCLUDE_DIR}/vorlak/${link})
      file(REMOVE ${VORLAK_PUBLIC_INCLUDE_DIR}/vorlak/${link})
    endif()
  endforeach()
  set(table ${PROJECT_BINARY_DIR}/vorlak_public_headers.txt)
  string(REPLACE ";" "\n" lines "${VORLAK_PUBLIC_HEADERS}")
  file(CONFIGURE OUTPUT ${table} CONTENT "${lines}\n" @ONLY)
  set(sources ${PROJECT_SOURCE_DIR}/ground/state/key_codes.h)
  set(outputs)
  foreach(entry ${VORLAK_PUBLIC_HEADERS})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 family)
    list(GET fields 1 treePath)
    get_filename_component(name ${treePath} NAME)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${treePath})
    list(APPEND outputs ${VORLAK_PUBLIC_INCLUDE_DIR}/vorlak/${family}/${name})
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/public_headers.cmake)
  set(arguments -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${VORLAK_PUBLIC_INCLUDE_DIR} -DTABLE_FILE=${table})
  # Once now, so that a header that cannot be installed stops the configuration.
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -P ${script} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed headers cannot be written (above)")
  endif()
  set(stamp ${PROJECT_BINARY_DIR}/vorlak_public_headers.stamp)
  add_custom_command(OUTPUT ${stamp} BYPRODUCTS ${outputs}
    COMMAND ${CMAKE_COMMAND} ${arguments} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${sources} ${script} ${table} COMMENT "Writing the installed headers" VERBATIM)
  add_custom_target(vorlak_public_headers ALL DEPENDS ${stamp})
  add_dependencies(vorlak_source_root vorlak_public_headers)
  set(VORLAK_PUBLIC_HEADER_FILES ${outputs} PARENT_SCOPE)
endfunction()

# Splits one entry of VORLAK_PACKAGE_LIBRARIES into the variables PREFIX_TARGET,
# PREFIX_NAME, PREFIX_REQUIRES, PREFIX_PRIVATE (required only by the library
# itself) and PREFIX_DESCRIPTION.
function(vorlak_package_entry entry prefix)
  string(REPLACE "|" ";" fields "${entry}")
  list(LENGTH fields count)
  list(GET fields 0 target)
  list(GET fields 1 name)
  list(GET fields 2 requires)
  set(private "")
  if(count EQUAL 5)
    list(GET fields 3 private)
  endif()
  math(EXPR last "${count} - 1")
  list(GET fields ${last} description)
  foreach(field target name requires private description)
    set(${prefix}_${field} "${${field}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The toolkit's install rules, all of COMPONENT toolkit: `cmake --install BUILD
# --component toolkit` installs the toolkit alone, `--component game` the game
# alone (packaging/layout.cmake), and a plain install both.
function(vorlak_install_toolkit)
  foreach(header ${VORLAK_PUBLIC_HEADER_FILES})
    file(RELATIVE_PATH relative ${VORLAK_PUBLIC_INCLUDE_DIR} ${header})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder} COMPONENT toolkit)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/bebas_neue_24.bmp
    ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/bebas_neue_24.txt ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/lato_24.bmp
    ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/lato_24.txt DESTINATION ${VORLAK_FONT_INSTALL_DIR} COMPONENT toolkit)

  set_target_properties(vorlak_source_root PROPERTIES EXPORT_NAME headers)
  install(TARGETS vorlak_source_root EXPORT VorlakTargets COMPONENT toolkit)
  # What a library's headers bring in is required outright, shared or static:
  # the window's header holds the state's records, the scene's the numeric's.
  set(requiresField "Requires")
  # Every library of the package, for the ABI check (scripts/update-abi).
  add_custom_target(vorlak_toolkit_libraries)
  foreach(entry ${VORLAK_PACKAGE_LIBRARIES})
    vorlak_package_entry("${entry}" library)
    add_dependencies(vorlak_toolkit_libraries ${library_target})
    string(REPLACE "_" "-" fileName "vorlak-${library_name}")
    set_target_properties(${library_target} PROPERTIES EXPORT_NAME ${library_name} OUTPUT_NAME ${fileName}
      VERSION ${PROJECT_VERSION} SOVERSION ${VORLAK_SOVERSION})
    install(TARGETS ${library_target} EXPORT VorlakTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT toolkit
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT toolkit
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT toolkit)
    if(BUILD_SHARED_LIBS)
      # The game's programs load the shared libraries too: the game alone brings
      # them, without the names a program links by.
      install(TARGETS ${library_target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT game NAMELINK_SKIP)
    endif()
    # A static library's own dependencies belong to whoever links it; a shared
    # one has them already.
    set(requires "${library_requires}")
    set(private "${library_private}")
    if(NOT BUILD_SHARED_LIBS AND private)
      string(APPEND requires " ${private}")
      set(private "")
    endif()
    string(STRIP "${requires}" requires)
    # Relative to the pkg-config file, so that a DESTDIR or moved install works as well.
    file(RELATIVE_PATH libdirFromPrefix /p /p/${CMAKE_INSTALL_LIBDIR})
    file(RELATIVE_PATH pcUp /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
    set(lines "prefix=\${pcfiledir}/${pcUp}\nlibdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}\n")
    string(APPEND lines "includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}\nfontdir=\${prefix}/${VORLAK_FONT_INSTALL_DIR}\n\n")
    string(APPEND lines "Name: ${fileName}\nDescription: Vorlak toolkit: ${library_description}\n")
    string(APPEND lines "Version: ${PROJECT_VERSION}\n")
    if(requires)
      string(APPEND lines "${requiresField}: ${requires}\n")
    endif()
    if(private)
      string(APPEND lines "Requires.private: ${private}\n")
    endif()
    string(APPEND lines "Cflags: -I\${includedir}\n")
    string(APPEND lines "Libs: -L\${libdir} -l${fileName}\n")
    if(library_target STREQUAL "vorlak_platform_libraries" AND CMAKE_DL_LIBS)
      string(APPEND lines "Libs.private: -l${CMAKE_DL_LIBS}\n")
    endif()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/${fileName}.pc CONTENT "${lines}")
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${fileName}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
      COMPONENT toolkit)
  endforeach()

  set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/Vorlak)
  install(EXPORT VorlakTargets NAMESPACE Vorlak:: DESTINATION ${packageDir} COMPONENT toolkit)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VorlakConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VorlakConfig.cmake INSTALL_DESTINATION ${packageDir} PATH_VARS VORLAK_FONT_INSTALL_DIR)
  # As the sonames (docs/abi.md): 0.x keeps its interface within one minor version,
  # from 1.0 within one major version.
  set(compatibility SameMajorVersion)
  if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(compatibility SameMinorVersion)
  endif()
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VorlakConfigVersion.cmake
    COMPATIBILITY ${compatibility})
  install(FILES ${PROJECT_BINARY_DIR}/VorlakConfig.cmake ${PROJECT_BINARY_DIR}/VorlakConfigVersion.cmake
    DESTINATION ${packageDir} COMPONENT toolkit)
endfunction()

# In the tree, the same Vorlak:: names as the installed package gives, for the
# examples: a family that reads the shared state comes with the X11 platform,
# as Vorlak::state does installed.
function(vorlak_tree_targets)
  foreach(entry ${VORLAK_PACKAGE_LIBRARIES})
    vorlak_package_entry("${entry}" library)
    if(TARGET Vorlak::${library_name})
      continue()
    endif()
    if(library_name MATCHES "^(state|scene|scene_bitmaps|window)$")
      add_library(vorlak_tree_${library_name} INTERFACE)
      # The platform's objects go into the program itself, so that the link
      # order cannot leave the state's calls to it unresolved.
      target_link_libraries(vorlak_tree_${library_name} INTERFACE ${library_target} vorlak_platform_x11)
      target_sources(vorlak_tree_${library_name} INTERFACE $<TARGET_OBJECTS:vorlak_platform_x11>)
      add_library(Vorlak::${library_name} ALIAS vorlak_tree_${library_name})
    else()
      add_library(Vorlak::${library_name} ALIAS ${library_target})
    endif()
  endforeach()
  set(Vorlak_FONT_DIR ${Vorlak_SOURCE_DIR}/toolkit/scene/fonts PARENT_SCOPE)
endfunction()

# The HTML reference of the toolkit's headers (Doxygen), with the examples:
# `cmake --build <build> --target docs` writes <build>/docs/html. A declaration
# without documentation fails it.
function(vorlak_reference_docs)
  configure_file(${PROJECT_SOURCE_DIR}/docs/reference/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
  find_program(VORLAK_DOXYGEN doxygen)
  if(VORLAK_DOXYGEN)
    add_custom_target(docs COMMAND ${VORLAK_DOXYGEN} ${PROJECT_BINARY_DIR}/Doxyfile
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR} COMMENT "Writing the toolkit's reference in docs/html")
  else()
    add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E echo "docs: install the Debian package doxygen" COMMAND false)
  endif()
endfunction()
