// The castle's tiles as a new game found them, before any item letter went in: what play may
// change in a room, and so what a saved game may differ in, is told against this copy.
#pragma once

#include "state/game_state.h"

extern char castle_tiles[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];

// Copies the rooms' tiles as they are now (the castle just loaded).
void remember_castle_tiles();
