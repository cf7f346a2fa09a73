# install.cmake: what `cmake --install BUILD --prefix PREFIX` puts where. The program goes
# under libexec/dravnor, its data files under share/dravnor (DRAVNOR_INSTALL_DATADIR), and
# bin/dravnor is the launcher that starts it in the player's own folder; beside them the
# desktop entry, the icons drawn from the knight's picture, the manual page, the AppStream
# metainfo, and the licence, credits, README and changelog.
include(GNUInstallDirs)

# The data folder is its own setting, apart from CMAKE_INSTALL_DATADIR, so a distribution can
# move it (Debian: share/games/dravnor) and leave the desktop entry and icons where desktops
# look for them.
set(DRAVNOR_INSTALL_DATADIR share/dravnor CACHE STRING
    "Where the game's data files go, under the prefix (or an absolute folder)")
# The id of the application for software centres; the desktop entry is installed under it.
set(DRAVNOR_APP_ID org.dravnor.dravnor)
# The game's home page, and where the pictures of docs/ are served (the metainfo's
# screenshots): empty unless the one who builds names them, and then left out of the metainfo.
set(DRAVNOR_HOMEPAGE "" CACHE STRING "The game's home page (none when empty)")
set(DRAVNOR_SCREENSHOT_URL "" CACHE STRING
    "Where the pictures of docs/ are served, for the metainfo's screenshots (none when empty)")

# The README's name in the installed documents, as the manual page names it: a distribution
# that compresses its documents (Debian: README.md.gz) says so here.
set(DRAVNOR_README_NAME README.md CACHE STRING "The installed README's file name, as the manual page names it")

set(DRAVNOR_INSTALL_SOURCES ${CMAKE_SOURCE_DIR}/assets/install)
set(DRAVNOR_PROGRAM_DEST ${CMAKE_INSTALL_LIBEXECDIR}/dravnor)
set(DRAVNOR_DATA_DEST ${DRAVNOR_INSTALL_DATADIR})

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
# The metainfo carries the version and the release date; each part of it between an
# "<!-- if SETTING -->" line and its "<!-- end SETTING -->" line is kept only when the setting
# is not empty.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DRAVNOR_INSTALL_SOURCES}/dravnor.metainfo.xml.in)
file(READ ${DRAVNOR_INSTALL_SOURCES}/dravnor.metainfo.xml.in metainfo)
foreach(setting DRAVNOR_HOMEPAGE DRAVNOR_SCREENSHOT_URL)
  set(part "\n[ ]*<!-- if ${setting} -->(\n.*)\n[ ]*<!-- end ${setting} -->")
  if("${${setting}}" STREQUAL "")
    string(REGEX REPLACE "${part}" "" metainfo "${metainfo}")
  else()
    string(REGEX REPLACE "${part}" "\\1" metainfo "${metainfo}")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/metainfo/${DRAVNOR_APP_ID}.metainfo.xml CONTENT "${metainfo}" @ONLY)

# `cmake --install` after any build: whatever the installed files are made by is brought up
# to date first (nothing is built when ./play or a whole build made them), so an install
# never stops half-way for a file that was not built.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target game
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"\${log}\\ndravnor: building the game before installing it failed; nothing installed\")
  endif()")
install(TARGETS dravnor RUNTIME DESTINATION ${DRAVNOR_PROGRAM_DEST})
install(FILES
        ${GAME_DIR}/dravnor.dat ${GAME_DIR}/castle.dat ${GAME_DIR}/data.dat ${GAME_DIR}/step.wav ${GAME_DIR}/oops.wav
        ${GAME_DIR}/lost.mid ${GAME_DIR}/patches.dat
        DESTINATION ${DRAVNOR_DATA_DEST})
# The other castles, compiled, each in castles/NAME/ of the data folder.
foreach(name ${DRAVNOR_MORE_CASTLE_NAMES})
  install(FILES ${GAME_DIR}/castles/${name}/dravnor.dat ${GAME_DIR}/castles/${name}/castle.dat
          DESTINATION ${DRAVNOR_DATA_DEST}/castles/${name})
endforeach()
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/dravnor DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DRAVNOR_INSTALL_SOURCES}/dravnor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${DRAVNOR_APP_ID}.desktop)
foreach(size ${DRAVNOR_ICON_SIZES})
  install(FILES ${DRAVNOR_ICON_DIR}/${size}x${size}/dravnor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The manual page names the data folder and the README of the install it belongs to, so it
# is written as it is installed, for the prefix given then (cmake/manual_page.cmake).
install(CODE "
  set(DRAVNOR_PAGE_SOURCE \"${DRAVNOR_INSTALL_SOURCES}/dravnor.6\")
  set(DRAVNOR_PAGE \"${CMAKE_BINARY_DIR}/man/dravnor.6\")
  set(DRAVNOR_DATA_DEST \"${DRAVNOR_DATA_DEST}\")
  set(DRAVNOR_DOC_DEST \"${CMAKE_INSTALL_DOCDIR}\")
  set(DRAVNOR_README_NAME \"${DRAVNOR_README_NAME}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(DRAVNOR_RELEASE_DATE \"${DRAVNOR_RELEASE_DATE}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/manual_page.cmake\")")
install(FILES ${CMAKE_BINARY_DIR}/man/dravnor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/${DRAVNOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS.md ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/NEWS.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
