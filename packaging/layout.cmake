# Where the installed files go, and the names the desktop knows the programs by.
# Two layouts: the default one for `cmake --install` to any prefix (programs in
# libexec/vorlak, data in share/vorlak, launchers in bin), and, with
# VORLAK_DEBIAN_LAYOUT=ON, the one of a Debian game package installed in /usr
# (launchers in games, programs in lib/games/vorlak, data in share/games/vorlak,
# the fonts as links to the files of Debian's font packages, manual pages and the
# changelog compressed). The package (packaging/CMakeLists.txt) needs the second.
include(GNUInstallDirs)

# One application ID for the game's desktop entry, icons and metainfo; the demo's
# is the same with ".scenedemo". The project has no domain of its own: the ID and
# the home page below are the only places that name one.
set(VORLAK_APP_ID "io.github.vorlak.vorlak" CACHE STRING "Application ID (reverse DNS) of the game")
set(VORLAK_DEMO_APP_ID "${VORLAK_APP_ID}.scenedemo")
set(VORLAK_HOMEPAGE "https://github.com/vorlak/vorlak" CACHE STRING "Home page of the project")
set(VORLAK_MAINTAINER "The Vorlak developers <vorlak@users.noreply.github.com>" CACHE STRING
  "Maintainer of the Debian package")

option(VORLAK_DEBIAN_LAYOUT "Install in the layout of a Debian game package (prefix /usr)" OFF)
if(VORLAK_DEBIAN_LAYOUT)
  set(VORLAK_INSTALL_BINDIR games)
  set(VORLAK_INSTALL_PROGRAMDIR lib/games/vorlak)
  set(VORLAK_INSTALL_GAMEDATADIR share/games/vorlak)
  # The package installs in /usr; the font links are relative to it.
  set(VORLAK_DEBIAN_PREFIX /usr)
else()
  set(VORLAK_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(VORLAK_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/vorlak)
  set(VORLAK_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/vorlak)
endif()
set(VORLAK_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vorlak)

# The release: its version is project(VERSION); packaging/changelog must open
# with the same one, and the date of that entry is the release date the manual
# pages and the metainfo show.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog VORLAK_CHANGELOG_LINES)
list(GET VORLAK_CHANGELOG_LINES 0 VORLAK_CHANGELOG_HEAD)
if(NOT VORLAK_CHANGELOG_HEAD MATCHES "^vorlak \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not open with 'vorlak (VERSION) ...': ${VORLAK_CHANGELOG_HEAD}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  # The package cannot be made so; any other build only warns.
  set(severity WARNING)
  if(VORLAK_DEBIAN_LAYOUT)
    set(severity FATAL_ERROR)
  endif()
  message(${severity} "packaging/changelog opens with version ${CMAKE_MATCH_1}, but the project's version is "
    "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at its top")
endif()
foreach(line IN LISTS VORLAK_CHANGELOG_LINES)
  if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(monthName ${CMAKE_MATCH_2})
    set(year ${CMAKE_MATCH_3})
    break()
  endif()
endforeach()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${monthName}" month)
if(NOT year OR month LESS 0)
  message(FATAL_ERROR "packaging/changelog: its first entry has no ' -- NAME <MAIL>  Day, DD Mon YYYY ...' line")
endif()
math(EXPR month "${month} + 1")
string(LENGTH "${day}" length)
if(length EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(VORLAK_RELEASE_DATE "${year}-${month}-${day}")

# Writes FILE.gz beside FILE, compressed as Debian wants it (gzip -9n: no name,
# no time stamp).
function(vorlak_gzip file)
  find_program(VORLAK_GZIP gzip REQUIRED)
  execute_process(COMMAND ${VORLAK_GZIP} -9n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed")
  endif()
endfunction()

# Installs the program TARGET in the programs' folder. Stripped for the package,
# it also loses the sections that only name the compiler (as dh_strip does).
function(vorlak_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${VORLAK_INSTALL_PROGRAMDIR} COMPONENT game)
  if(VORLAK_DEBIAN_LAYOUT)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VORLAK_INSTALL_PROGRAMDIR}/${target}\" COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT game)
  endif()
endfunction()

# Installs a desktop entry, made from TEMPLATE with the ID given, as ID.desktop,
# and the icons of 64, 128 and 256 pixels (ICON_64 ICON_128 ICON_256) as ID.png.
function(vorlak_install_desktop_entry template id icon64 icon128 icon256)
  configure_file(${template} ${CMAKE_CURRENT_BINARY_DIR}/${id}.desktop @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT game)
  foreach(size 64 128 256)
    install(FILES ${icon${size}} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${id}.png COMPONENT game)
  endforeach()
endfunction()

# Installs the manual page made from TEMPLATE (NAME.6.in) in section 6.
function(vorlak_install_man_page template)
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${template} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name})
  if(VORLAK_DEBIAN_LAYOUT)
    vorlak_gzip(${page})
    set(page ${page}.gz)
  endif()
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
endfunction()

# Installs FOLDER (a staged data folder) into the game's data folder; in the
# Debian layout the files named in FONTS (NAME=FONT_FILE ...) become links to
# the font files instead of copies.
function(vorlak_install_data folder)
  set(excluded "")
  if(VORLAK_DEBIAN_LAYOUT)
    get_filename_component(base ${folder} NAME)
    set(links ${CMAKE_CURRENT_BINARY_DIR}/font-links/${base})
    file(MAKE_DIRECTORY ${links})
    foreach(entry IN LISTS ARGN)
      string(REGEX MATCH "^([^=]+)=(.+)$" matched "${entry}")
      set(linkName ${CMAKE_MATCH_1})
      # Relative, as Debian policy wants links inside /usr.
      file(RELATIVE_PATH target ${VORLAK_DEBIAN_PREFIX}/${VORLAK_INSTALL_GAMEDATADIR}/${base} ${CMAKE_MATCH_2})
      file(CREATE_LINK ${target} ${links}/${linkName} SYMBOLIC)
      install(FILES ${links}/${linkName} DESTINATION ${VORLAK_INSTALL_GAMEDATADIR}/${base} COMPONENT game)
      list(APPEND excluded PATTERN ${linkName} EXCLUDE)
    endforeach()
  endif()
  install(DIRECTORY ${folder} DESTINATION ${VORLAK_INSTALL_GAMEDATADIR} COMPONENT game ${excluded})
endfunction()
