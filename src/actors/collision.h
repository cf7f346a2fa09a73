// Collision as a question (what stands at a 32 x 32 box) and touching as an action (what the
// player's step does to what it met).
#pragma once

// What a box meets first among the tiles under its corners.
enum class TileMet {
    NOTHING,   // every tile passes
    GRID_END,  // a corner lies outside the stored grid
    WALL,      // any other solid tile
    DOOR,      // the dark room's door or the start room's gate
    STAIR_M,   // stairs to exit slot EXIT_STAIR_M
    STAIR_N,   // stairs to exit slot EXIT_STAIR_N
    ITEM,      // an item's letter
};

struct TileMeeting {
    TileMet what;
    char tile;  // the tile met (TILE_OUTSIDE at the grid's end, 0 for nothing)
    int col, row;
};

// The first tile that does not pass under a box at pixel (x, y). Changes nothing.
TileMeeting tile_met(int x, int y);

// True when the current room's tiles block a box at pixel (x, y) (a monster's test).
bool tiles_block(int x, int y);

// The player's step meeting a tile: a door goes by its room's rule (door_blocks_knight), the
// stairs are noted in stair_touch, an item is picked up. True when the step is blocked.
bool player_touches(const TileMeeting& met);

// The first active monster of the current room whose box overlaps a box at (x, y), or -1.
// Changes nothing.
int monster_at(int x, int y);

// A player box at (x, y) meeting the monsters: true when it touches one; the Vampire and the
// Fairies say that they block the way.
bool touch_monster(int x, int y);
