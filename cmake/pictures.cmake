# pictures.cmake: build/pictures/, the gallery of the game's screens and the castle map (one
# picture per storey), drawn headless by shotpng with the game's own code from the built data.
set(DRAVNOR_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
add_custom_command(
  OUTPUT ${DRAVNOR_PICTURES_DIR}/pictures.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DRAVNOR_PICTURES_DIR}
  COMMAND shotpng -o ${DRAVNOR_PICTURES_DIR} ${GAME_DIR}/data.dat ${GAME_DIR}/dravnor.dat
  COMMAND ${CMAKE_COMMAND} -E touch ${DRAVNOR_PICTURES_DIR}/pictures.stamp
  DEPENDS shotpng ${GAME_DIR}/data.dat ${GAME_DIR}/dravnor.dat
  COMMENT "Drawing the gallery and the castle map into build/pictures"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS ${DRAVNOR_PICTURES_DIR}/pictures.stamp)
