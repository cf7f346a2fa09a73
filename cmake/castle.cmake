# The castle files dravnor.dat and castle.dat, compiled and checked by castlec from the castle's sources.
get_filename_component(DRAVNOR_CASTLE_DIR ${CMAKE_CURRENT_LIST_DIR}/../assets/castle ABSOLUTE)
file(GLOB CASTLE_SOURCES CONFIGURE_DEPENDS ${DRAVNOR_CASTLE_DIR}/*.txt)
list(SORT CASTLE_SOURCES)

# castlec prints the way through that its walk found only when asked, or after a fault.
option(DRAVNOR_SHOW_ROUTE "Print the castle's way through when compiling it" OFF)
set(CASTLEC_FLAGS)
if(DRAVNOR_SHOW_ROUTE)
  set(CASTLEC_FLAGS -v)
endif()
# castle.dat, the castle's header, places, items and monsters, is written beside dravnor.dat.
add_custom_command(
  OUTPUT ${GAME_DIR}/dravnor.dat ${GAME_DIR}/castle.dat
  COMMAND castlec ${CASTLEC_FLAGS} -o ${GAME_DIR}/dravnor.dat ${CASTLE_SOURCES}
  DEPENDS castlec ${CASTLE_SOURCES}
  COMMENT "Compiling the castle into dravnor.dat and castle.dat"
  VERBATIM)
add_custom_target(castle_data ALL DEPENDS ${GAME_DIR}/dravnor.dat ${GAME_DIR}/castle.dat)
