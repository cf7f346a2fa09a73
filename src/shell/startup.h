// Start-up and shutdown: the library, the screen, the resources and the one new game.
#pragma once

#include <string>

// The display init_system opens: a window at this whole-number scale (0: the largest that
// fits the desktop), or with whole_screen the desktop at its own size, the frame centred.
void choose_display(int scale, bool whole_screen);

// 0 when the game is ready; -1 when it cannot run (the reason has been reported).
int init_system();

// Empties the messages, loads and checks the castle, sets up monsters and items and asks
// the player's name. Empty on success, else what is wrong with the castle file.
std::string new_game();

void shutdown_game();
