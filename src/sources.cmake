# The sources of the game's core, the rules and the drawing, one list per folder of the stack
# (README.md), bottom first. Included by the top CMakeLists.txt (dravnor_core) and by the
# sanitizer build (tests/sanitize/). A new source is added to its folder's list here.
# shell/main.cpp, the program's entry, is DRAVNOR_MAIN_SOURCE and not part of the core.

set(DRAVNOR_STATE_SOURCES
  state/castle_copy.cpp
  state/game_state.cpp
  state/item_table.cpp
  state/messages.cpp
  state/monster_table.cpp
  state/new_game.cpp
  state/treasures.cpp)

set(DRAVNOR_DEVICES_SOURCES
  devices/clock.cpp
  devices/data_files.cpp
  devices/data_walk.cpp
  devices/ending.cpp
  devices/desktop.cpp
  devices/display_mode.cpp
  devices/input.cpp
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
  world/room_change.cpp
  world/special_rooms.cpp
  world/tiles.cpp)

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
  persist/high_score.cpp
  persist/pack_stream.cpp
  persist/packed_file.cpp
  persist/save_format.cpp
  persist/saved_game.cpp
  persist/score.cpp
  persist/settings_file.cpp)

set(DRAVNOR_DISPLAY_SOURCES
  display/box_frame.cpp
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
  shell/end_of_game.cpp
  shell/fresh_start.cpp
  shell/item_keys.cpp
  shell/main_loop.cpp
  shell/options.cpp
  shell/play_hooks.cpp
  shell/recording_session.cpp
  shell/save_keys.cpp
  shell/settings_keeper.cpp
  shell/startup.cpp)

# The unity build takes them in batches of eight in this order (folders and files by name):
# file-local names must be distinct within a batch, and are kept distinct across the core.
set(DRAVNOR_CORE_SOURCES
  ${DRAVNOR_ACTORS_SOURCES}
  ${DRAVNOR_DEVICES_SOURCES}
  ${DRAVNOR_DISPLAY_SOURCES}
  ${DRAVNOR_ITEMS_SOURCES}
  ${DRAVNOR_PERSIST_SOURCES}
  ${DRAVNOR_SHELL_SOURCES}
  ${DRAVNOR_STATE_SOURCES}
  ${DRAVNOR_WORLD_SOURCES})
list(TRANSFORM DRAVNOR_CORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(DRAVNOR_MAIN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/shell/main.cpp)
