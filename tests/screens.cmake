# The whole game on the real binary, under Xvfb. Set VORLAK_UPDATE_DOCS=ON to
# copy the menu and three-player screenshots into docs/.
option(VORLAK_UPDATE_DOCS "End-to-end test refreshes the screenshots in docs/" OFF)
set(SCREENS_DOCS_ARGUMENT "")
if(VORLAK_UPDATE_DOCS)
  set(SCREENS_DOCS_ARGUMENT ${CMAKE_SOURCE_DIR}/docs)
endif()
add_test(NAME screens.end_to_end
  COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/screens_end_to_end_test.sh
          $<TARGET_FILE:vorlak> ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/screenshots ${SCREENS_DOCS_ARGUMENT})
