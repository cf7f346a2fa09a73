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

// Only floor, search spots and outdoor ground let a step through.
bool tile_passes(char c);

bool in_stored_grid(int col, int row);

// The current room's tile, or TILE_OUTSIDE beyond the stored 25 x 19 grid.
char tile_at(int col, int row);

// Tile column or row of a playfield pixel, truncating toward zero (-1..-31 give 0).
inline int tile_of(int pixel) { return pixel / TILE; }

// True when a corner of the player's box stands on a search spot.
bool player_on_search_spot();

// The characters a room's grid may hold: those of the castle file, plus the item letters.
bool castle_tile_char(char c);
