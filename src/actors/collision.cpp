// Tile and monster collision.
//
// The tile test looks at the tiles under the box's corners, column by column from the left
// and top to bottom within a column, each distinct tile once. Passable tiles are skipped;
// the first other tile decides alone, so when a step covers an item and a wall, whichever
// comes first in that order wins.
#include "actors/collision.h"

#include <cstdlib>
#include <initializer_list>

#include "state/monster_table.h"
#include "state/item_table.h"
#include "items/pickup_search.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "world/room_change.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

TileMet kind_of(char c)
{
    if (c == TILE_DOOR)
        return TileMet::DOOR;
    if (c == TILE_STAIR_M)
        return TileMet::STAIR_M;
    if (c == TILE_STAIR_N)
        return TileMet::STAIR_N;
    if (item_of_letter(c) >= 0)
        return TileMet::ITEM;
    return TileMet::WALL;
}

}  // namespace

TileMeeting tile_met(int x, int y)
{
    const BoxTiles box = box_tiles(x, y);
    const int cols[2] = {box.first_col, box.last_col};
    const int rows[2] = {box.first_row, box.last_row};
    for (int ci = 0; ci < 2; ++ci) {
        if (ci == 1 && cols[1] == cols[0])
            break;
        for (int ri = 0; ri < 2; ++ri) {
            if (ri == 1 && rows[1] == rows[0])
                break;
            const int col = cols[ci], row = rows[ri];
            if (!in_stored_grid(col, row))
                return {TileMet::GRID_END, TILE_OUTSIDE, col, row};
            const char c = tile_at(col, row);
            if (tile_passes(c))
                continue;
            return {kind_of(c), c, col, row};
        }
    }
    return {TileMet::NOTHING, 0, 0, 0};
}

bool tiles_block(int x, int y) { return tile_met(x, y).what != TileMet::NOTHING; }

bool player_touches(const TileMeeting& met)
{
    switch (met.what) {
    case TileMet::NOTHING: return false;
    case TileMet::DOOR: return door_blocks_knight();
    case TileMet::STAIR_M: stair_touch = STAIR_M; return true;
    case TileMet::STAIR_N: stair_touch = STAIR_N; return true;
    case TileMet::ITEM: return !pick_up_item(met.tile, met.row, met.col);
    default: return true;
    }
}

int monster_at(int x, int y)
{
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord& m = game.monsters[i];
        if (m.room != game.current_room || m.state != MONSTER_ACTIVE)
            continue;
        if (std::abs(x - m.x) >= TILE || std::abs(y - m.y) >= TILE)
            continue;
        return i;
    }
    return -1;
}

bool touch_monster(int x, int y)
{
    const int i = monster_at(x, y);
    if (i < 0)
        return false;
    const MonsterRecord& m = game.monsters[i];
    if (monster_is_unhurtable(m)) {
        sayf(1, "The Is A %s Blocking Your Path,", m.name);
        say_line(2, "But It Can't Be Hurt!");
    }
    return true;
}
