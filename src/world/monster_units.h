// The units a monster's place is kept in, and the switch between them as rooms change.
//
// A monster's x and y are in tiles (column 0..24, row 0..18 of the stored grid) while its room
// is not the current room, and in pixels (the top-left corner of its 32 x 32 box, which the
// moving monsters shift in 8-pixel steps) while it is. Entering a room puts its monsters in
// pixels (times TILE), leaving it puts them back in tiles (divided by TILE, which snaps a
// monster to the corner of the tile it stood in). A driven-off monster has no room and stands
// at DRIVEN_OFF (state/monster_table.h), in neither unit, and is never switched.
//
// The room decides the units; the numbers alone cannot, since (3, 2) is a place in both. Only
// a place on the tile grid is ever multiplied, so a monster already in pixels (the current
// room's, when its room is entered again or drawn by the castle map) is never multiplied twice.
// The room changes (world/room_change.cpp) and the saved game's check (persist/save_format.cpp)
// both go by monster_units.
#pragma once

#include <cstdint>

#include "state/game_state.h"

enum class MonsterUnits { TILES, PIXELS };

// The units of a monster whose room is monster_room while the game is in current_room.
MonsterUnits monster_units(int monster_room, int current_room);

// True when (x, y) is a tile of the stored grid.
bool on_tile_grid(int32_t x, int32_t y);

// Into pixels from tiles (a place off the tile grid stays as it is), and back.
void place_in_pixels(MonsterRecord& m);
void place_in_tiles(MonsterRecord& m);
