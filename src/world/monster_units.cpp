// The units a monster's place is kept in (see monster_units.h).
#include "world/monster_units.h"

MonsterUnits monster_units(int monster_room, int current_room)
{
    return monster_room == current_room ? MonsterUnits::PIXELS : MonsterUnits::TILES;
}

bool on_tile_grid(int32_t x, int32_t y) { return x >= 0 && x < ROOM_COLS && y >= 0 && y < ROOM_ROWS; }

void place_in_pixels(MonsterRecord& m)
{
    if (!on_tile_grid(m.x, m.y))
        return;
    m.x *= TILE;
    m.y *= TILE;
}

void place_in_tiles(MonsterRecord& m)
{
    m.x /= TILE;
    m.y /= TILE;
}
