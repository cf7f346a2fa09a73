// The tile alphabet as the rules see it, and bounded access to the current room's grid.
#pragma once

#include "state/geometry.h"

constexpr char TILE_FLOOR = ' ';
constexpr char TILE_SEARCH_SPOT = '#';
constexpr char TILE_GROUND = '*';
constexpr char TILE_DOOR = 'f';
constexpr char TILE_STAIR_M = 'm';
constexpr char TILE_STAIR_N = 'n';
constexpr char TILE_WALL = 'c';
constexpr char TILE_WATER = 't';
constexpr char TILE_OUTSIDE = '\0';  // what tile_at answers outside the stored grid

// Only floor, search spots and outdoor ground let a step through (the knight's, a monster's).
// The castle's tools ask it too.
constexpr bool tile_passes(char c) { return c == TILE_FLOOR || c == TILE_SEARCH_SPOT || c == TILE_GROUND; }

bool in_stored_grid(int col, int row);

// The current room's tile, or TILE_OUTSIDE beyond the stored 25 x 19 grid.
char tile_at(int col, int row);

// Tile column or row of a playfield pixel, truncating toward zero (-1..-31 give 0).
constexpr int tile_of(int pixel) { return pixel / TILE; }

// The tiles under a body's box with its corner at pixel (x, y): the columns from first_col to
// last_col and the rows from first_row to last_row, one or two of each, those of its near and
// its far edge. What the step meets, the search and a drop go by; so do the castle's tools.
struct BoxTiles {
    int first_col, last_col;
    int first_row, last_row;
};
constexpr BoxTiles box_tiles(int x, int y)
{
    return {tile_of(x), tile_of(x + BOX_FAR), tile_of(y), tile_of(y + BOX_FAR)};
}
constexpr bool box_covers(const BoxTiles& box, int col, int row)
{
    return box.first_col <= col && col <= box.last_col && box.first_row <= row && row <= box.last_row;
}

// True when a corner of the player's box stands on a search spot.
bool player_on_search_spot();

// The characters a room's grid may hold: those of the castle file, plus the item letters.
bool castle_tile_char(char c);

// The characters that play writes into the rooms: the item letters, the floor that a taken
// item and the opened door leave, and those of the rows that the Scepter and the Magic Wand
// open. The castle is checked for a picture of each as it loads (check_castle_tiles).
bool play_writes_tile(char c);

// The loaded castle's tile alphabet: the characters that may stand in its rooms in play, those
// of its rooms as a new game found them (castle_tiles) and those play writes, each one of
// castle_tile_char. Every one of them has a picture, as the castle was checked when it loaded.
struct TileAlphabet {
    bool holds[256] = {};
    bool has(char c) const { return holds[static_cast<unsigned char>(c)]; }
};
TileAlphabet castle_alphabet();
