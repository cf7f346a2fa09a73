# sound.cmake: builds step.wav, oops.wav, lost.mid and the DIGMID instrument set patches.dat
# into the game folder, from the recipes in assets/sound and the score in assets/music.
# This file is also run as a script (cmake -P) by the build step that runs pat2dat.

if(CMAKE_SCRIPT_MODE_FILE)
  # ---- Script mode: pat2dat, quietly ------------------------------------------------
  # In: PAT2DAT, SOUNDFONT, MIDI, OUTPUT. pat2dat names every instrument it grabs and, for
  # the sound font's instruments stacked from several layers (the piano, the guitar, the
  # strings, the recorder), warns "too many layers in this instrument": a DIGMID patch holds
  # fewer layers than those, and pat2dat converts the instrument anyway. None of it is a
  # fault, so the build log shows pat2dat's output only when it fails.
  # In: FAKETIME, RELEASE_DATE too. pat2dat writes the time it runs into the file (a line
  # "# Date: ..." of its patch index), so it runs under a clock stopped at SOURCE_DATE_EPOCH
  # (CMake's TIMESTAMP reads it), or without it at the release date, in UTC: the same source
  # gives the same patches.dat.
  cmake_minimum_required(VERSION 3.20)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP stopped_clock "%Y-%m-%d %H:%M:%S" UTC)
  else()
    set(stopped_clock "${RELEASE_DATE} 00:00:00")
  endif()
  set(ENV{TZ} UTC)
  execute_process(COMMAND ${FAKETIME} -f "${stopped_clock}" ${PAT2DAT} -8 -c -o ${OUTPUT} ${SOUNDFONT} ${MIDI}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUTPUT})
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "patches.dat: pat2dat failed (${rc}):\n${log}")
  endif()
  return()
endif()

set(SOUND_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/sound)
set(MUSIC_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/music)

# Sound effects: one recipe each, rendered by soundgen.
set(SOUND_FILES)
foreach(name step oops)
  add_custom_command(
    OUTPUT ${GAME_DIR}/${name}.wav
    COMMAND soundgen ${SOUND_SOURCE_DIR}/${name}.sound ${GAME_DIR}/${name}.wav
    DEPENDS soundgen ${SOUND_SOURCE_DIR}/${name}.sound
    COMMENT "Synthesising ${name}.wav"
    VERBATIM)
  list(APPEND SOUND_FILES ${GAME_DIR}/${name}.wav)
endforeach()

# Background music: the text score compiled by scorec.
add_custom_command(
  OUTPUT ${GAME_DIR}/lost.mid
  COMMAND scorec ${MUSIC_SOURCE_DIR}/lost.score ${GAME_DIR}/lost.mid
  DEPENDS scorec ${MUSIC_SOURCE_DIR}/lost.score
  COMMENT "Compiling lost.mid"
  VERBATIM)

# The software MIDI synthesizer's instruments: pat2dat takes from the General MIDI sound font
# exactly the instruments that lost.mid selects and the drums it strikes on channel 10,
# so it is remade whenever the tune changes.
find_program(PAT2DAT_EXECUTABLE pat2dat REQUIRED)  # package liballegro4-dev
find_program(FAKETIME_EXECUTABLE faketime REQUIRED)  # package faketime
set(GM_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH
    "General MIDI sound font for patches.dat (package fluid-soundfont-gm)")
if(NOT EXISTS ${GM_SOUNDFONT})
  message(FATAL_ERROR "${GM_SOUNDFONT} is missing: install the package fluid-soundfont-gm")
endif()
add_custom_command(
  OUTPUT ${GAME_DIR}/patches.dat
  COMMAND ${CMAKE_COMMAND} -DPAT2DAT=${PAT2DAT_EXECUTABLE} -DFAKETIME=${FAKETIME_EXECUTABLE}
          -DRELEASE_DATE=${DRAVNOR_RELEASE_DATE} -DSOUNDFONT=${GM_SOUNDFONT}
          -DMIDI=${GAME_DIR}/lost.mid -DOUTPUT=${GAME_DIR}/patches.dat -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${GAME_DIR}/lost.mid ${GM_SOUNDFONT} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Gathering the tune's instruments into patches.dat"
  VERBATIM)

add_custom_target(sound_data ALL
  DEPENDS ${SOUND_FILES} ${GAME_DIR}/lost.mid ${GAME_DIR}/patches.dat)

if(BUILD_TESTING)
  # patches.dat the same under any clock and time zone, dated by SOURCE_DATE_EPOCH.
  add_test(NAME patches_date
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/repro/test_patches_date.sh ${CMAKE_BINARY_DIR}/tests/patches_date
                   ${CMAKE_COMMAND} ${CMAKE_CURRENT_LIST_FILE} ${PAT2DAT_EXECUTABLE} ${FAKETIME_EXECUTABLE}
                   ${DRAVNOR_RELEASE_DATE} ${GM_SOUNDFONT} ${GAME_DIR}/lost.mid ${GAME_DIR}/patches.dat)
  set_tests_properties(patches_date PROPERTIES LABELS headless)
endif()
