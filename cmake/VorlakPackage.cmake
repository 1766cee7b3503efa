# The toolkit as a package for other programs: its headers under
# include/vorlak/, its libraries, a CMake package (find_package(Vorlak)) with
# one imported target per library, and one pkg-config file per library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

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
  "vorlak_pictures|pictures|vorlak-helpers vorlak-platform-libraries gl|Pictures as OpenGL textures, BMP files, sprites"
  "vorlak_sound|sound|vorlak-helpers vorlak-platform-sound|Sound slots, ranges and fades"
  "vorlak_toolkit_files|files|vorlak-helpers vorlak-platform-files|File and text toolkit"
  "vorlak_toolkit_numeric|numeric|vorlak-helpers|Vectors, orientation test, sorting and ranking"
  "vorlak_toolkit_scene_core|scene|vorlak-numeric vorlak-state vorlak-files vorlak-helpers glu gl|3D scene toolkit: nodes, camera, picking, GL state, shapes"
  "vorlak_toolkit_scene_bitmaps|scene_bitmaps|vorlak-scene vorlak-pictures|Bitmap fonts and markers of the scene toolkit"
  "vorlak_toolkit_window|window|vorlak-platform-window vorlak-state vorlak-helpers vorlak-pictures glu gl|Native OpenGL window on X11")

# The folder of links through which the tree's headers resolve as
# <vorlak/FAMILY/NAME.h>, as they do installed.
function(vorlak_link_include_folders)
  set(links files=toolkit/files numeric=toolkit/numeric scene=toolkit/scene window=toolkit/window
    sound=media/sound ground=ground platform=platform media=media)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include/vorlak)
  foreach(link ${links})
    string(REPLACE "=" ";" parts ${link})
    list(GET parts 0 name)
    list(GET parts 1 folder)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_BINARY_DIR}/include/vorlak/${name} SYMBOLIC)
  endforeach()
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

function(vorlak_install_toolkit)
  # Headers: the toolkit's families, then the layers below them at their tree paths.
  foreach(family files numeric scene window)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/toolkit/${family}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlak/${family}
      FILES_MATCHING PATTERN "*.h" PATTERN fonts EXCLUDE)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/media/sound/sound.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlak/sound)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/ground/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlak/ground
    FILES_MATCHING PATTERN "*.h")
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/media/pictures DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlak/media
    FILES_MATCHING PATTERN "*.h")
  foreach(header system native_window_x11 sound_output file_system process shared_library)
    install(FILES ${PROJECT_SOURCE_DIR}/platform/${header}.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlak/platform)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/bebas_neue_24.bmp
    ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/bebas_neue_24.txt ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/lato_24.bmp
    ${PROJECT_SOURCE_DIR}/toolkit/scene/fonts/lato_24.txt DESTINATION ${VORLAK_FONT_INSTALL_DIR})

  set_target_properties(vorlak_source_root PROPERTIES EXPORT_NAME headers)
  install(TARGETS vorlak_source_root EXPORT VorlakTargets)
  # What a library's headers bring in is required outright, shared or static:
  # the window's header holds the state's records, the scene's the numeric's.
  set(requiresField "Requires")
  foreach(entry ${VORLAK_PACKAGE_LIBRARIES})
    vorlak_package_entry("${entry}" library)
    string(REPLACE "_" "-" fileName "vorlak-${library_name}")
    set_target_properties(${library_target} PROPERTIES EXPORT_NAME ${library_name} OUTPUT_NAME ${fileName}
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
    install(TARGETS ${library_target} EXPORT VorlakTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
    string(APPEND lines "Cflags: -I\${includedir} -I\${includedir}/vorlak\n")
    string(APPEND lines "Libs: -L\${libdir} -l${fileName}\n")
    if(library_target STREQUAL "vorlak_platform_libraries" AND CMAKE_DL_LIBS)
      string(APPEND lines "Libs.private: -l${CMAKE_DL_LIBS}\n")
    endif()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/${fileName}.pc CONTENT "${lines}")
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${fileName}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endforeach()

  set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/Vorlak)
  install(EXPORT VorlakTargets NAMESPACE Vorlak:: DESTINATION ${packageDir})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VorlakConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VorlakConfig.cmake INSTALL_DESTINATION ${packageDir} PATH_VARS VORLAK_FONT_INSTALL_DIR)
  # 0.x releases keep their interfaces only within one minor version.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VorlakConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/VorlakConfig.cmake ${PROJECT_BINARY_DIR}/VorlakConfigVersion.cmake
    DESTINATION ${packageDir})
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
