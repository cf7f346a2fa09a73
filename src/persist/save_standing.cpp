// The places of the knight and the monsters in a saved game, against the tiles of their rooms.
#include "persist/save_standing.h"

#include <vector>

#include "persist/save_reach.h"
#include "state/castle_record.h"
#include "state/item_table.h"
#include "state/monster_table.h"
#include "world/monster_units.h"
#include "world/tiles.h"

namespace {

using SavedRoom = char[ROOM_ROWS][ROOM_COLS];
constexpr int ROOM_TILES = ROOM_ROWS * ROOM_COLS;

// A tile the knight or a monster may stand on: what lets a step through, or an item dropped
// there after it came (a letter stops a step, but never takes a body off the tile).
bool holds_a_body(char c) { return tile_passes(c) || item_of_letter(c) >= 0; }

bool box_held(const SavedRoom& tiles, int x, int y)
{
    const BoxTiles box = box_tiles(x, y);
    for (int row = box.first_row; row <= box.last_row; ++row)
        for (int col = box.first_col; col <= box.last_col; ++col)
            if (!in_stored_grid(col, row) || !holds_a_body(tiles[row][col]))
                return false;
    return true;
}

// The tiles of a room joined to the seeds (row * ROOM_COLS + col) over tiles that hold a body.
std::vector<bool> joined_to(const SavedRoom& tiles, std::vector<bool> seeds)
{
    std::vector<int> todo;
    for (int t = 0; t < ROOM_TILES; ++t) {
        seeds[t] = seeds[t] && holds_a_body(tiles[t / ROOM_COLS][t % ROOM_COLS]);
        if (seeds[t])
            todo.push_back(t);
    }
    while (!todo.empty()) {
        const int t = todo.back();
        todo.pop_back();
        const int row = t / ROOM_COLS, col = t % ROOM_COLS;
        const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
        for (const auto& n : next) {
            const int u = n[0] * ROOM_COLS + n[1];
            if (in_stored_grid(n[1], n[0]) && !seeds[u] && holds_a_body(tiles[n[0]][n[1]])) {
                seeds[u] = true;
                todo.push_back(u);
            }
        }
    }
    return seeds;
}

bool box_joined(const std::vector<bool>& joined, int x, int y)
{
    const BoxTiles box = box_tiles(x, y);
    for (int row = box.first_row; row <= box.last_row; ++row)
        for (int col = box.first_col; col <= box.last_col; ++col)
            if (!joined[row * ROOM_COLS + col])
                return false;
    return true;
}

// The knight's step looks at the tiles under his box column by column from the left, top first,
// and the first that does not let him through decides alone: an item picked up there, or the
// dark room's door opened with the Key, takes him onto tiles after it that are walls. So only
// the first tile is sure to hold him: floor (or the item's or the door's place, floor now).
const char* knight_fault(const SavedGame& s)
{
    const SavedRoom& tiles = s.tiles[s.current_room - 1];
    const int col = tile_of(s.player_x), row = tile_of(s.player_y);
    if (!in_stored_grid(col, row) || !holds_a_body(tiles[row][col]))
        return "the knight stands on a tile that stops him";
    // Only a castle whose walk leads out with every way open is one the walk speaks for.
    const SaveReach& every_way = save_reach(15, 7);
    if (!every_way.escaped)
        return nullptr;
    const auto first = every_way.tiles.begin() + (s.current_room - 1) * ROOM_TILES;
    if (!joined_to(tiles, std::vector<bool>(first, first + ROOM_TILES))[row * ROOM_COLS + col])
        return "the knight stands where no way into the room leads";
    return nullptr;
}

const char* monster_place_fault(const SavedGame& s, int i)
{
    const MonsterRecord& home = monster_table[i];
    const SavedMonster& m = s.monsters[i];
    const SavedRoom& tiles = s.tiles[home.room - 1];
    const bool pixels = monster_units(home.room, s.current_room) == MonsterUnits::PIXELS;
    const int x = pixels ? m.x : m.x * TILE, y = pixels ? m.y : m.y * TILE;
    if (!box_held(tiles, x, y))
        return "a monster stands on a tile that stops it";
    std::vector<bool> place(ROOM_TILES, false);
    if (in_stored_grid(home.x, home.y))
        place[home.y * ROOM_COLS + home.x] = true;
    if (!box_joined(joined_to(tiles, place), x, y))
        return "a monster stands where it cannot walk from its place";
    return nullptr;
}

}  // namespace

const char* standing_fault(const SavedGame& s)
{
    if (const char* fault = knight_fault(s))
        return fault;
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (const char* fault = monster_place_fault(s, i))
            return fault;
    return nullptr;
}
