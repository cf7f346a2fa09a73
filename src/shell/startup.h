// Start-up and shutdown: the library, the screen, the resources and the one new game.
#pragma once

#include <string>

// choose_display: the display init_system opens.
#include "devices/display_mode.h"

// INIT_READY when the game is ready, INIT_NAME_BOX_CLOSED when it is ready but the close
// button (or the run ending) closed the name box; INIT_DECLINED when the player answered N to
// playing a castle named by --castle that is not proved winnable (the run ends as a quit at
// the name box does); INIT_FAILED when it cannot run (the reason has been reported).
constexpr int INIT_READY = 0;
constexpr int INIT_FAILED = -1;
constexpr int INIT_NAME_BOX_CLOSED = 1;
constexpr int INIT_DECLINED = 2;
int init_system();

// Loads the castle of the data folder (dravnor.dat) into the rooms and checks that every
// tile has its picture in the loaded resources; nothing else of the game changes. Empty on
// success, else what is wrong with the castle file. A new game then starts with
// start_new_game (state/new_game.h) and the name box (enter_player_name).
std::string load_game_castle();

void shutdown_game();

// For the tests: a graphics mode the start-up set is closed, as a stopped start-up closes it.
void reset_startup();
