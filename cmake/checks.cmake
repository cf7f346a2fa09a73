# After the data files are built, check them against each other and against the numbering
# the game relies on; a mismatch fails the build with a message naming the fault.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data_check.stamp
  COMMAND datacheck ${GAME_DIR}/data.dat ${GAME_DIR}/dravnor.dat
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/data_check.stamp
  DEPENDS datacheck ${GAME_DIR}/data.dat ${GAME_DIR}/dravnor.dat ${GAME_DIR}/castle.dat
  COMMENT "Checking data.dat and dravnor.dat"
  VERBATIM)
add_custom_target(data_check ALL DEPENDS ${CMAKE_BINARY_DIR}/data_check.stamp)
# The data files are made by their own targets, once; the check runs after them.
add_dependencies(data_check castle_data art_data)
