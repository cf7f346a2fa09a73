# install.cmake: what `cmake --install BUILD --prefix PREFIX` puts where. The program goes
# under libexec/dravnor, its data files under share/dravnor, and bin/dravnor is the launcher
# that starts it in the player's own folder; beside them the desktop entry, the icons drawn
# from the knight's picture, and the manual page.
include(GNUInstallDirs)

set(DRAVNOR_INSTALL_SOURCES ${CMAKE_SOURCE_DIR}/assets/install)
set(DRAVNOR_PROGRAM_DEST ${CMAKE_INSTALL_LIBEXECDIR}/dravnor)
set(DRAVNOR_DATA_DEST ${CMAKE_INSTALL_DATADIR}/dravnor)

# The icons: the knight facing the player, at the sizes desktops look for.
set(DRAVNOR_ICON_SIZES 16 32 48 64 128 256)
set(DRAVNOR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(DRAVNOR_ICON_ART ${CMAKE_SOURCE_DIR}/assets/art/sprites/player.px)
set(DRAVNOR_ICON_FILES)
foreach(size ${DRAVNOR_ICON_SIZES})
  list(APPEND DRAVNOR_ICON_FILES ${DRAVNOR_ICON_DIR}/${size}x${size}/dravnor.png)
endforeach()
add_custom_command(
  OUTPUT ${DRAVNOR_ICON_FILES}
  COMMAND iconpng -o ${DRAVNOR_ICON_DIR} -n dravnor ${DRAVNOR_ICON_ART} p_f4 ${DRAVNOR_ICON_SIZES}
  DEPENDS iconpng ${DRAVNOR_ICON_ART}
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${DRAVNOR_ICON_FILES})

# The launcher finds the program and the data folder from its own place, so the installed
# tree can be moved; a folder given as an absolute path is written in as it is.
function(dravnor_launcher_word dir out_var)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${dir}")
    get_filename_component(path "${dir}" ABSOLUTE BASE_DIR "${CMAKE_INSTALL_PREFIX}")
    set(prefix "")
  else()
    file(RELATIVE_PATH path "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    set(prefix "\"$here\"/")
  endif()
  string(REPLACE "'" "'\\''" path "${path}")
  set(${out_var} "${prefix}'${path}'" PARENT_SCOPE)
endfunction()
dravnor_launcher_word(${DRAVNOR_PROGRAM_DEST}/dravnor LAUNCHER_PROGRAM)
dravnor_launcher_word(${DRAVNOR_DATA_DEST} LAUNCHER_DATA_DIR)
configure_file(${DRAVNOR_INSTALL_SOURCES}/dravnor.in ${CMAKE_BINARY_DIR}/launcher/dravnor @ONLY)

install(TARGETS dravnor RUNTIME DESTINATION ${DRAVNOR_PROGRAM_DEST})
install(FILES
        ${GAME_DIR}/dravnor.dat ${GAME_DIR}/data.dat ${GAME_DIR}/step.wav ${GAME_DIR}/oops.wav
        ${GAME_DIR}/lost.mid ${GAME_DIR}/patches.dat
        DESTINATION ${DRAVNOR_DATA_DEST})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/dravnor DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DRAVNOR_INSTALL_SOURCES}/dravnor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${DRAVNOR_ICON_SIZES})
  install(FILES ${DRAVNOR_ICON_DIR}/${size}x${size}/dravnor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${DRAVNOR_INSTALL_SOURCES}/dravnor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
