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

# The other castles shipped with the game, each a folder of assets/castles/, compiled into
# castles/NAME/ beside the game's own and checked by datacheck as the game's is.
file(GLOB DRAVNOR_MORE_CASTLES LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../assets/castles/*)
set(DRAVNOR_MORE_CASTLE_FILES)
foreach(folder ${DRAVNOR_MORE_CASTLES})
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(name ${folder} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.txt)
  list(SORT sources)
  set(out ${GAME_DIR}/castles/${name})
  add_custom_command(
    OUTPUT ${out}/dravnor.dat ${out}/castle.dat ${CMAKE_BINARY_DIR}/castle_${name}_check.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND castlec ${CASTLEC_FLAGS} -o ${out}/dravnor.dat ${sources}
    COMMAND datacheck ${GAME_DIR}/data.dat ${out}/dravnor.dat
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/castle_${name}_check.stamp
    DEPENDS castlec datacheck ${sources} ${GAME_DIR}/data.dat
    COMMENT "Compiling and checking the castle ${name}"
    VERBATIM)
  list(APPEND DRAVNOR_MORE_CASTLE_FILES ${out}/dravnor.dat ${out}/castle.dat)
  set(DRAVNOR_MORE_CASTLE_NAMES ${DRAVNOR_MORE_CASTLE_NAMES} ${name})
endforeach()
add_custom_target(more_castles ALL DEPENDS ${DRAVNOR_MORE_CASTLE_FILES})
add_dependencies(more_castles art_data)
