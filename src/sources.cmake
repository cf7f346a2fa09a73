# The sources of the game's core, the rules and the drawing, one list per folder of the stack
# (docs/building.md), bottom first. Included by the top CMakeLists.txt (dravnor_core, and the tables
# that tools/castlec compiles in) and by the sanitizer build (tests/sanitize/, core_san). A new
# source is added to its folder's list here.
# shell/main.cpp, the program's entry, is DRAVNOR_MAIN_SOURCE and not part of the core.

set(DRAVNOR_STATE_SOURCES
  state/castle_codec.cpp
  state/castle_copy.cpp
  state/castle_record.cpp
  state/game_state.cpp
  state/item_table.cpp
  state/messages.cpp
  state/monster_table.cpp
  state/new_game.cpp
  state/shown_text.cpp
  state/treasures.cpp)

set(DRAVNOR_DEVICES_SOURCES
  devices/clock.cpp
  devices/data_files.cpp
  devices/data_walk.cpp
  devices/ending.cpp
  devices/desktop.cpp
  devices/desktop_room.cpp
  devices/display_mode.cpp
  devices/input.cpp
  devices/kept_file.cpp
  devices/presenter.cpp
  devices/random.cpp
  devices/recording.cpp
  devices/recording_file.cpp
  devices/screen_memory.cpp
  devices/sound.cpp
  devices/stand_in_keys.cpp
  devices/window_fit.cpp)

set(DRAVNOR_WORLD_SOURCES
  world/castle_file.cpp
  world/monster_units.cpp
  world/room_change.cpp
  world/special_rooms.cpp
  world/tiles.cpp)

set(DRAVNOR_CASTLE_SOURCES
  castle/castle_bytes.cpp
  castle/castle_changes.cpp
  castle/castle_checks.cpp
  castle/castle_compiler.cpp
  castle/castle_folder.cpp
  castle/castle_header.cpp
  castle/castle_parser.cpp
  castle/castle_walks.cpp
  castle/diagnostics.cpp)

set(DRAVNOR_ITEMS_SOURCES
  items/item_commands.cpp
  items/pickup_search.cpp
  items/room_descriptions.cpp)

set(DRAVNOR_ACTORS_SOURCES
  actors/arrow_step.cpp
  actors/collision.cpp
  actors/monster_step.cpp
  actors/player_move.cpp)

set(DRAVNOR_PERSIST_SOURCES
  persist/castle_verdict.cpp
  persist/high_score.cpp
  persist/pack_stream.cpp
  persist/packed_file.cpp
  persist/save_format.cpp
  persist/save_reach.cpp
  persist/save_standing.cpp
  persist/saved_game.cpp
  persist/score.cpp
  persist/settings_file.cpp)

set(DRAVNOR_DISPLAY_SOURCES
  display/box_frame.cpp
  display/castle_box.cpp
  display/boxes.cpp
  display/end_screen.cpp
  display/item_chooser.cpp
  display/resources.cpp
  display/room_layer.cpp
  display/room_picture.cpp
  display/screen.cpp
  display/shown_frame.cpp
  display/status_lines.cpp
  display/text.cpp
  display/window_icon.cpp)

set(DRAVNOR_SHELL_SOURCES
  shell/castle_choice.cpp
  shell/end_of_game.cpp
  shell/fresh_start.cpp
  shell/item_keys.cpp
  shell/main_loop.cpp
  shell/options.cpp
  shell/pass_commands.cpp
  shell/recording_session.cpp
  shell/save_keys.cpp
  shell/settings_keeper.cpp
  shell/startup.cpp)

# The unity build takes them in batches of eight in this order (folders and files by name),
# the same in both builds (dravnor_core_library below): file-local names must be distinct
# within a batch, and are kept distinct across the core.
set(DRAVNOR_CORE_SOURCES
  ${DRAVNOR_ACTORS_SOURCES}
  ${DRAVNOR_CASTLE_SOURCES}
  ${DRAVNOR_DEVICES_SOURCES}
  ${DRAVNOR_DISPLAY_SOURCES}
  ${DRAVNOR_ITEMS_SOURCES}
  ${DRAVNOR_PERSIST_SOURCES}
  ${DRAVNOR_SHELL_SOURCES}
  ${DRAVNOR_STATE_SOURCES}
  ${DRAVNOR_WORLD_SOURCES})
list(TRANSFORM DRAVNOR_CORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(DRAVNOR_MAIN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/shell/main.cpp)


# A target compiled in batches (CMake's unity build) takes them of eight sources in the order
# of its list. Both builds make their shared targets from the same lists (the core here, the
# test programs in tests/sources.cmake), so the batches are the same for gcc and for clang: a
# file-local name used twice in a batch breaks both builds alike. A file-local function's name
# used twice may instead make two overloads that both compile: the test local_names looks for
# those in every target noted here.
function(dravnor_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  set_property(GLOBAL APPEND PROPERTY DRAVNOR_BATCHED_TARGETS ${target})
endfunction()

# The core as a library NAME, made the same way by both builds; GENERATED is the folder of the
# generated headers (the version).
set(DRAVNOR_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(dravnor_core_library name generated)
  add_library(${name} STATIC ${DRAVNOR_CORE_SOURCES})
  dravnor_batches(${name})
  target_include_directories(${name} PUBLIC ${DRAVNOR_SOURCE_DIR} ${generated})
  target_link_libraries(${name} PUBLIC PkgConfig::ALLEGRO PkgConfig::XLIB)
endfunction()
