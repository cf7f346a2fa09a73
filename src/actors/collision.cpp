// Tile and monster collision.
//
// The tile test looks at the tiles under the box's corners, column by column from the left
// and top to bottom within a column, each distinct tile once. Passable tiles are skipped;
// the first other tile decides alone, so when a step covers an item and a wall, whichever
// comes first in that order wins.
#include "actors/collision.h"

#include <cstdlib>

#include "state/monster_table.h"
#include "state/item_table.h"
#include "items/pickup_search.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

constexpr int DOOR_COLS[] = {DARK_DOOR_COL_A, DARK_DOOR_COL_B};

bool player_meets_door()
{
    if (game.current_room == DARK_ROOM) {
        if (game.carried & item_flag(ITEM_KEY)) {
            for (int col : DOOR_COLS)
                game.rooms[DARK_ROOM - 1].tiles[DARK_DOOR_ROW][col] = TILE_FLOOR;
            return false;
        }
        say("The Door Is Locked!");
        return true;
    }
    if (game.current_room == START_ROOM) {
        say("The Gate Is Magically Sealed!");
    }
    return true;
}

// What the first solid tile does to a step; true when it blocks.
bool player_meets_tile(char c, int col, int row)
{
    if (c == TILE_DOOR)
        return player_meets_door();
    if (c == TILE_STAIR_M || c == TILE_STAIR_N) {
        stair_touch = (c == TILE_STAIR_M) ? 1 : 2;
        return true;
    }
    if (item_of_letter(c) >= 0)
        return !pick_up_item(c, row, col);
    return true;
}

}  // namespace

bool check_tile_collision(int actor, int x, int y)
{
    const int cols[2] = {tile_of(x), tile_of(x + 31)};
    const int rows[2] = {tile_of(y), tile_of(y + 31)};
    for (int ci = 0; ci < 2; ++ci) {
        if (ci == 1 && cols[1] == cols[0])
            break;
        for (int ri = 0; ri < 2; ++ri) {
            if (ri == 1 && rows[1] == rows[0])
                break;
            const int col = cols[ci], row = rows[ri];
            if (!in_stored_grid(col, row))
                return true;
            const char c = tile_at(col, row);
            if (tile_passes(c))
                continue;
            return actor == ACTOR_PLAYER ? player_meets_tile(c, col, row) : true;
        }
    }
    return false;
}

bool check_monster_contact(int x, int y)
{
    for (const MonsterRecord& m : game.monsters) {
        if (m.room != game.current_room || m.state != MONSTER_ACTIVE)
            continue;
        if (std::abs(x - m.x) >= TILE || std::abs(y - m.y) >= TILE)
            continue;
        if (monster_is_unhurtable(m)) {
            sayf(1, "The Is A %s Blocking Your Path,", m.name);
            say_line(2, "But It Can't Be Hurt!");
        }
        return true;
    }
    return false;
}
