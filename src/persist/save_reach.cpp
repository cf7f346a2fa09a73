// The walk of the loaded castle as a new game found it: its tiles before any item letter went
// in, its exits and its record, a creature driven off taken out, the item of one still
// standing withheld.
#include "persist/save_reach.h"

#include <map>
#include <string>
#include <utility>

#include "castle/castle_walks.h"
#include "state/castle_copy.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/monster_table.h"

namespace {

struct ReachCache {
    uint32_t sum = 0;  // of the castle's tiles, exits and record, walked
    std::map<std::pair<int, int>, SaveReach> walks;
} reach_cache;

bool tile_seen(const castlec::WalkResult& w, int room, int row, int col)
{
    return w.seen_tiles[((room - 1) * castlec::ROWS + row) * castlec::COLS + col];
}

SaveReach walk_for(int changes, int gates_gone)
{
    static castlec::Castle c;
    c = castlec::Castle();
    for (int n = 1; n <= ROOM_COUNT; ++n) {
        castlec::CastleRoom& room = c.room(n);
        room.defined = true;
        for (int r = 0; r < ROOM_ROWS; ++r)
            room.rows[r].assign(castle_tiles[n - 1][r], ROOM_COLS);
        for (int s = 0; s < EXIT_SLOTS; ++s)
            room.exits[s] = game.rooms[n - 1].exits[s];
    }
    c.record = castle;
    int32_t withheld = 0;
    const int gates[3] = {MONSTER_VAMPIRE, MONSTER_FAIRY_A, MONSTER_FAIRY_B};
    for (int k = 0; k < 3; ++k) {
        if (gates_gone & (1 << k))
            c.record.monsters[gates[k]].room = 0;
        else
            withheld |= item_flag(k == 0 ? ITEM_HOLY_CROSS : ITEM_HARP);
    }
    castlec::Diagnostics ignored;
    const castlec::WalkResult w = castlec::walk_castle(c, castlec::WalkRules{changes, withheld}, ignored);
    SaveReach r;
    r.rooms = w.reached;
    r.escaped = w.escaped;
    // Without the Lamp the dark room sends the knight back to its stair-m room at once, but
    // he has entered it: a room that leads in counts it, and its way back, as reached.
    const int dark = castle.places.dark_room;
    for (int n = 1; n <= ROOM_COUNT; ++n)
        for (int s = 0; s < EXIT_SLOTS; ++s)
            if (r.rooms[n] && c.room(n).exits[s] == dark && dark >= 1 && dark <= ROOM_COUNT) {
                r.rooms[dark] = true;
                const int back = c.room(dark).exits[EXIT_STAIR_M];
                if (back >= 1 && back <= ROOM_COUNT)
                    r.rooms[back] = true;
            }
    r.tiles = w.seen_tiles;
    const int back = dark >= 1 && dark <= ROOM_COUNT ? c.room(dark).exits[EXIT_STAIR_M] : 0;
    if (back >= 1 && back <= ROOM_COUNT && back != castle.places.way_out_room) {
        constexpr int TILES_A_ROOM = ROOM_ROWS * ROOM_COLS;
        for (int t = 0; t < TILES_A_ROOM; ++t)
            if (r.tiles[(dark - 1) * TILES_A_ROOM + t])
                r.tiles[(back - 1) * TILES_A_ROOM + t] = true;
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = castle.items[i];
        bool seen = false;
        if (item_hidden(it)) {
            const int n = hiding_room(it);
            for (int row = 0; n >= 1 && n <= ROOM_COUNT && row < ROOM_ROWS && !seen; ++row)
                for (int col = 0; col < ROOM_COLS && !seen; ++col)
                    seen = tile_seen(w, n, row, col) && castle_tiles[n - 1][row][col] == TILE_SEARCH_SPOT;
        } else if (it.room >= 1 && it.room <= ROOM_COUNT && it.row >= 1 && it.row <= ROOM_ROWS && it.col >= 1 &&
                   it.col <= ROOM_COLS) {
            seen = tile_seen(w, it.room, it.row - 1, it.col - 1);
        }
        r.items |= seen ? item_flag(i) : 0;
    }
    return r;
}

}  // namespace

const SaveReach& save_reach(int changes, int gates_gone)
{
    uint32_t sum = 2166136261u;
    const auto mix = [&sum](const void* bytes, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            sum = (sum ^ static_cast<const unsigned char*>(bytes)[k]) * 16777619u;
    };
    mix(castle_tiles, sizeof castle_tiles);
    for (const Room& room : game.rooms)
        mix(room.exits, sizeof room.exits);
    mix(&castle.places, sizeof castle.places);
    mix(castle.items, sizeof castle.items);
    mix(castle.monsters, sizeof castle.monsters);
    if (reach_cache.sum != sum || reach_cache.walks.empty()) {
        reach_cache.walks.clear();
        reach_cache.sum = sum;
    }
    const auto key = std::make_pair(changes, gates_gone);
    auto found = reach_cache.walks.find(key);
    if (found == reach_cache.walks.end())
        found = reach_cache.walks.emplace(key, walk_for(changes, gates_gone)).first;
    return found->second;
}
