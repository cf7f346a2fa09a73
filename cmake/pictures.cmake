# pictures.cmake: build/pictures/, the gallery of the game's screens and the castle map (one
# picture per storey), drawn headless by shotpng with the game's own code from the built data.
# Some of them are also kept in docs/ for the README and the metainfo's screenshots (a web
# view of the repository shows only what is committed): the target `update_docs_pictures`
# writes them there again, and the test `docs_pictures` fails when they differ in any pixel
# from what the build draws. This file is also run as a script (cmake -P) by that target.

# The pictures kept in docs/.
set(DRAVNOR_DOCS_PICTURES knight monster chooser inventory trap end_box castle_map_1 fit_1920x1080 fit_2560x1440)

if(CMAKE_SCRIPT_MODE_FILE)
  # ---- Script mode: write docs/ from build/pictures -----------------------------------
  # In: CONVERT (ImageMagick), PICTURES, DOCS. Small files that hold every pixel: a palette
  # where the picture has at most 256 colours, else 8 bits a channel; no alpha, no dates.
  cmake_minimum_required(VERSION 3.20)
  foreach(name ${DRAVNOR_DOCS_PICTURES})
    set(from ${PICTURES}/${name}.png)
    execute_process(COMMAND ${CONVERT} ${from} -format %k info:
                    RESULT_VARIABLE rc OUTPUT_VARIABLE colours ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "docs: cannot read ${from}:\n${log}")
    endif()
    set(form PNG24)
    if(colours LESS_EQUAL 256)
      set(form PNG8)
    endif()
    execute_process(COMMAND ${CONVERT} ${from} -strip -define png:compression-level=9
                            ${form}:${DOCS}/${name}.png
                    RESULT_VARIABLE rc ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "docs: cannot write ${DOCS}/${name}.png:\n${log}")
    endif()
  endforeach()
  return()
endif()

set(DRAVNOR_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
add_custom_command(
  OUTPUT ${DRAVNOR_PICTURES_DIR}/pictures.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DRAVNOR_PICTURES_DIR}
  COMMAND shotpng -o ${DRAVNOR_PICTURES_DIR} ${GAME_DIR}/data.dat ${GAME_DIR}/dravnor.dat
  COMMAND ${CMAKE_COMMAND} -E touch ${DRAVNOR_PICTURES_DIR}/pictures.stamp
  DEPENDS shotpng ${GAME_DIR}/data.dat ${GAME_DIR}/dravnor.dat ${GAME_DIR}/castle.dat
  COMMENT "Drawing the gallery and the castle map into build/pictures"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS ${DRAVNOR_PICTURES_DIR}/pictures.stamp)
# The data files are made by their own targets, once (never twice at the same time).
add_dependencies(pictures castle_data art_data)

# Never built by default: it writes into the source tree.
find_program(CONVERT_EXECUTABLE convert)   # package imagemagick
if(CONVERT_EXECUTABLE)
  add_custom_target(update_docs_pictures
    COMMAND ${CMAKE_COMMAND} -DCONVERT=${CONVERT_EXECUTABLE} -DPICTURES=${DRAVNOR_PICTURES_DIR}
            -DDOCS=${CMAKE_SOURCE_DIR}/docs -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS pictures
    COMMENT "Writing the pictures of docs/ from build/pictures"
    VERBATIM)
endif()
if(BUILD_TESTING)
  add_test(NAME docs_pictures COMMAND ${CMAKE_SOURCE_DIR}/tests/docs/same_pictures.sh
           ${DRAVNOR_PICTURES_DIR} ${CMAKE_SOURCE_DIR}/docs ${DRAVNOR_DOCS_PICTURES})
  set_tests_properties(docs_pictures PROPERTIES LABELS headless)
endif()
