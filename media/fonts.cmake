# The two game fonts are free fonts from Debian's font packages, copied beside the
# binary under the names the game opens: Images/lego.ttf (menu) and
# Images/bebas.ttf (game screen; an OpenType file, which FreeType reads the same).
set(VORLAK_FONT_MENU_SOURCE /usr/share/fonts/truetype/rampart/RampartOne-Regular.ttf)
set(VORLAK_FONT_GAME_SOURCE /usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf)
if(NOT EXISTS ${VORLAK_FONT_MENU_SOURCE})
  message(FATAL_ERROR "Menu font ${VORLAK_FONT_MENU_SOURCE} is missing: "
    "install the Debian package fonts-rampart (apt-get install fonts-rampart fonts-bebas-neue)")
endif()
if(NOT EXISTS ${VORLAK_FONT_GAME_SOURCE})
  message(FATAL_ERROR "Game font ${VORLAK_FONT_GAME_SOURCE} is missing: "
    "install the Debian package fonts-bebas-neue (apt-get install fonts-rampart fonts-bebas-neue)")
endif()

set(VORLAK_FONT_MENU_STAGED ${CMAKE_BINARY_DIR}/Images/lego.ttf)
set(VORLAK_FONT_GAME_STAGED ${CMAKE_BINARY_DIR}/Images/bebas.ttf)
add_custom_command(OUTPUT ${VORLAK_FONT_MENU_STAGED} ${VORLAK_FONT_GAME_STAGED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Images
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLAK_FONT_MENU_SOURCE} ${VORLAK_FONT_MENU_STAGED}
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLAK_FONT_GAME_SOURCE} ${VORLAK_FONT_GAME_STAGED}
  DEPENDS ${VORLAK_FONT_MENU_SOURCE} ${VORLAK_FONT_GAME_SOURCE}
  COMMENT "Staging fonts")
add_custom_target(stage_fonts ALL DEPENDS ${VORLAK_FONT_MENU_STAGED} ${VORLAK_FONT_GAME_STAGED})
