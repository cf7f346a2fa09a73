// Start-up and shutdown: the library, the screen, the resources and the one new game.
#pragma once

#include <string>

// 0 when the game is ready; -1 when it cannot run (the reason has been reported).
int init_system();

// Empties the messages, loads and checks the castle, sets up monsters and items and asks
// the player's name. Empty on success, else what is wrong with the castle file.
std::string new_game();

void shutdown_game();

// The library's timer calls this every 45 ms.
void timer_tick();
