// The numbering of the objects in data.dat, and the check that a loaded file honours it.
#pragma once

#include <string>

#include "state/facing_frames.h"

struct BITMAP;
struct DATAFILE;

constexpr int OBJ_STAR_TILE = 0;
constexpr int OBJ_PLAYER_SHEET = 1;
constexpr int OBJ_FLOOR_TILE = 2;
constexpr int OBJ_FIRST_ICON = 3;      // icon of item sprite s: 3 + s
constexpr int OBJ_FIRST_MONSTER = 25;  // 8 sets of 8 frames
constexpr int OBJ_FONT = 89;
constexpr int OBJ_TILE_CHAR_OFFSET = 7;  // other map characters c: object c - 7
constexpr int MONSTER_SETS = 8;
constexpr int PORTRAIT_FRAME = FACING_DOWN_FRAME;  // of a monster's set
constexpr int PLAYER_FRAMES = 8;

extern const int monster_frame_base[MONSTER_SETS];

// The object drawn for map character c (item letters and search spots draw the floor).
int tile_object(char c);

BITMAP* object_bitmap(int index);

// Loads the resource file (data.dat) at path into game.datafile, its font into
// game.game_font: the file must be there, pass the walk of devices/data_walk.h (the library's
// loader is never handed a truncated or damaged file), load, and hold every object the game
// addresses (check_resources). Empty on success; else what is wrong with the file, and
// game.datafile and game.game_font are left as they were.
std::string load_resources(const std::string& path);

// Empty when the datafile holds every object the game addresses with the right type and
// size (check_resources), and a tile picture for every character in the loaded rooms and every
// one that play writes into them (check_castle_tiles, once as the castle loads: the castle's
// alphabet, which the save check goes by, is then all drawn); else what is wrong.
std::string check_resources(const DATAFILE* data);
std::string check_castle_tiles(const DATAFILE* data);
