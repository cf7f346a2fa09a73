// The castle's tiles as a new game found them, kept for the check of a saved game.
#include "state/castle_copy.h"

#include <cstring>

char castle_tiles[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];

void remember_castle_tiles()
{
    for (int r = 0; r < ROOM_COUNT; ++r)
        for (int row = 0; row < ROOM_ROWS; ++row)
            std::memcpy(castle_tiles[r][row], game.rooms[r].tiles[row], ROOM_COLS);
}
