# data.cmake: builds ${GAME_DIR}/data.dat, the game's pictures and font, from the text
# sources in assets/art (pixel art, via tools/pixmap) and assets/font (via tools/fontgrid).
#
# The game addresses the objects of data.dat by position. `dat` keeps its objects sorted by
# name, so every object is named O<number>_... and the name order is the object order:
#   0 ground '*', 1 player sheet, 2 floor, 3..24 items, 25..88 monster frames (8 sets of 8),
#   89 font, 90..115 tiles 'a'..'z'.
# This file is also run as a script (cmake -P) by the build step that assembles data.dat.

function(dravnor_pad number digits out_var)
  set(text "000${number}")
  string(LENGTH "${text}" len)
  math(EXPR start "${len} - ${digits}")
  string(SUBSTRING "${text}" ${start} ${digits} text)
  set(${out_var} ${text} PARENT_SCOPE)
endfunction()

# The objects in order, each "<object name>:<picture made by pixmap>" (the font has none).
function(dravnor_data_objects out_var)
  set(objects "O000_STAR:tile_star" "O001_PLAYER:player" "O002_FLOOR:tile_floor")
  foreach(i RANGE 0 21)
    math(EXPR obj "3 + ${i}")
    dravnor_pad(${obj} 3 num)
    dravnor_pad(${i} 2 item)
    list(APPEND objects "O${num}_ITEM${item}:item_${item}")
  endforeach()
  foreach(s RANGE 0 7)
    foreach(f RANGE 0 7)
      math(EXPR obj "25 + 8 * ${s} + ${f}")
      dravnor_pad(${obj} 3 num)
      list(APPEND objects "O${num}_MONSTER${s}_${f}:m${s}_f${f}")
    endforeach()
  endforeach()
  list(APPEND objects "O089_FONT:")
  set(obj 90)
  foreach(letter a b c d e f g h i j k l m n o p q r s t u v w x y z)
    string(TOUPPER ${letter} upper)
    dravnor_pad(${obj} 3 num)
    list(APPEND objects "O${num}_TILE_${upper}:tile_${letter}")
    math(EXPR obj "${obj} + 1")
  endforeach()
  set(${out_var} ${objects} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  # ---- Script mode: assemble data.dat ----------------------------------------------
  # In: DAT_TOOL, PICTURES (folder of the pixmap BMPs), FONT_GRID, STAGE, OUTPUT.
  cmake_minimum_required(VERSION 3.20)
  dravnor_data_objects(objects)
  file(REMOVE_RECURSE ${STAGE})
  file(MAKE_DIRECTORY ${STAGE})
  set(pictures "")
  set(expected "")
  foreach(entry ${objects})
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 0 name)
    if(name STREQUAL "O089_FONT")
      # The grid's first box is the tab's (blank), the others 32 to 126: a font script says so.
      file(CREATE_LINK ${FONT_GRID} ${STAGE}/${name}.bmp COPY_ON_ERROR)
      set(font_file ${STAGE}/${name}.txt)
      file(WRITE ${font_file} "${STAGE}/${name}.bmp 0x09 0x09\n- 0x20 0x7E\n")
      list(APPEND expected "FONT ${name}_TXT")
      continue()
    endif()
    list(GET fields 1 source)
    if(NOT EXISTS ${PICTURES}/${source}.bmp)
      message(FATAL_ERROR "data.dat: no picture '${source}' (object ${name}) among the .px sources")
    endif()
    file(CREATE_LINK ${PICTURES}/${source}.bmp ${STAGE}/${name}.bmp COPY_ON_ERROR)
    list(APPEND pictures ${STAGE}/${name}.bmp)
    list(APPEND expected "BMP ${name}_BMP")
  endforeach()

  set(work ${STAGE}/data.dat)
  execute_process(COMMAND ${DAT_TOOL} -a -bpp 16 -t BMP -s1 ${work} ${pictures}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "data.dat: dat failed on the pictures:\n${log}")
  endif()
  execute_process(COMMAND ${DAT_TOOL} -a -t FONT -s1 ${work} ${font_file}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "data.dat: dat failed on the font:\n${log}")
  endif()

  # Check the finished file: every object in its place, with the expected type.
  execute_process(COMMAND ${DAT_TOOL} -l ${work}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE log)
  string(REGEX MATCHALL "- [A-Z]+ +- [A-Za-z0-9_]+" lines "${listing}")
  set(found "")
  foreach(line ${lines})
    string(REGEX REPLACE "^- ([A-Z]+) +- ([A-Za-z0-9_]+)$" "\\1 \\2" line "${line}")
    list(APPEND found "${line}")
  endforeach()
  if(NOT found STREQUAL expected)
    list(LENGTH found nfound)
    list(LENGTH expected nexpected)
    string(REPLACE ";" "\n" expected_lines "${expected}")
    message(FATAL_ERROR "data.dat: objects out of place (${nfound} found, ${nexpected} expected).\n"
                        "Found:\n${listing}\nExpected:\n${expected_lines}")
  endif()
  string(REGEX MATCH "O001_PLAYER_BMP +- bitmap \\(32x256, 16 bit\\)" player_ok "${listing}")
  string(REGEX MATCH "O089_FONT_TXT +- mono font, 2 ranges, 96 glyphs" font_ok "${listing}")
  string(REGEX MATCHALL "bitmap \\(32x32, 16 bit\\)" tiles "${listing}")
  list(LENGTH tiles ntiles)
  if(NOT player_ok OR NOT font_ok OR NOT ntiles EQUAL 114)
    message(FATAL_ERROR "data.dat: unexpected picture sizes or font form:\n${listing}")
  endif()
  file(RENAME ${work} ${OUTPUT})
  return()
endif()

# ---- Build rules ----------------------------------------------------------------------
find_program(DAT_TOOL dat REQUIRED)

set(DRAVNOR_ART_DIR ${CMAKE_SOURCE_DIR}/assets/art)
set(DRAVNOR_PICTURES ${CMAKE_BINARY_DIR}/art/pictures)
file(GLOB DRAVNOR_PX_SOURCES CONFIGURE_DEPENDS
     ${DRAVNOR_ART_DIR}/*.px ${DRAVNOR_ART_DIR}/sprites/*.px)

# All .px files go through pixmap in one run, so a name used twice is caught.
add_custom_command(
  OUTPUT ${DRAVNOR_PICTURES}/pictures.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DRAVNOR_PICTURES}
  COMMAND $<TARGET_FILE:pixmap> -o ${DRAVNOR_PICTURES} ${DRAVNOR_PX_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${DRAVNOR_PICTURES}/pictures.stamp
  DEPENDS pixmap ${DRAVNOR_PX_SOURCES}
  COMMENT "Drawing the pixel art"
  VERBATIM)

# The font: the settings file names the TrueType face, which is a dependency too.
set(DRAVNOR_FONT_SETTINGS ${CMAKE_SOURCE_DIR}/assets/font/game_font.txt)
set(DRAVNOR_FONT_GRID ${CMAKE_BINARY_DIR}/art/font_grid.bmp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DRAVNOR_FONT_SETTINGS})
file(STRINGS ${DRAVNOR_FONT_SETTINGS} face_line REGEX "^face ")
string(REGEX REPLACE "^face +([^ #]+).*$" "\\1" DRAVNOR_FONT_FACE "${face_line}")
if(NOT IS_ABSOLUTE "${DRAVNOR_FONT_FACE}")
  set(DRAVNOR_FONT_FACE ${CMAKE_SOURCE_DIR}/assets/font/${DRAVNOR_FONT_FACE})
endif()
if(NOT EXISTS "${DRAVNOR_FONT_FACE}")
  message(FATAL_ERROR "The game font's face ${DRAVNOR_FONT_FACE} is missing (Debian package fonts-dejavu)")
endif()
add_custom_command(
  OUTPUT ${DRAVNOR_FONT_GRID}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/art
  COMMAND $<TARGET_FILE:fontgrid> -o ${DRAVNOR_FONT_GRID} ${DRAVNOR_FONT_SETTINGS}
  DEPENDS fontgrid ${DRAVNOR_FONT_SETTINGS} ${DRAVNOR_FONT_FACE}
  COMMENT "Rasterising the game font"
  VERBATIM)

add_custom_command(
  OUTPUT ${GAME_DIR}/data.dat
  COMMAND ${CMAKE_COMMAND}
          -DDAT_TOOL=${DAT_TOOL}
          -DPICTURES=${DRAVNOR_PICTURES}
          -DFONT_GRID=${DRAVNOR_FONT_GRID}
          -DSTAGE=${CMAKE_BINARY_DIR}/art/stage
          -DOUTPUT=${GAME_DIR}/data.dat
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${DRAVNOR_PICTURES}/pictures.stamp ${DRAVNOR_FONT_GRID} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Assembling data.dat"
  VERBATIM)

add_custom_target(art_data ALL DEPENDS ${GAME_DIR}/data.dat)
