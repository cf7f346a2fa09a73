// castle_layout.cpp: placing the rooms on storey grids by their exits.
#include "castle_layout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

namespace {

// Turns the table of exits into grid positions, and those into a list of passages. lay_out_castle
// makes one storey a turn: it places a seed room at cell (0, 0), spread follows the edge exits
// from there, the cells are shifted to start at 0, and next_seed picks the room for the next turn
// until none is left. A storey number of 0 or more in MapPlace doubles as the visited mark, so no
// room is placed twice. castle_passages needs the finished layout, since it compares positions.
constexpr int EDGE_SLOTS = 4;
constexpr int STAIR_SLOTS[] = {4, 5};
// Steps to the neighbouring cell, indexed by slot in the order up, down, right, left; rows grow
// downwards, so up is row - 1.
constexpr int SLOT_DCOL[EDGE_SLOTS] = {0, 0, 1, -1};
constexpr int SLOT_DROW[EDGE_SLOTS] = {-1, 1, 0, 0};

using Cell = std::pair<int, int>;  // col, row before the storey is shifted to start at 0

// Working state of a single storey. The queue holds placed rooms whose exits are still to be
// followed; a room may stand in `waiting` more than once.
struct StoreyBuild {
    std::map<Cell, int> taken;  // cell -> room
    std::deque<int> queue;
    std::vector<std::pair<int, Cell>> waiting;  // rooms whose wanted cell was taken
    std::vector<int> rooms;                     // in the order they were placed
};

int target(const std::vector<RoomExitList>& exits, int room, int slot)
{
    // Room numbers start at 1, which leaves 0 for no exit; test the result for 0 before using it
    // as an index.
    const int t = exits[static_cast<std::size_t>(room - 1)][static_cast<std::size_t>(slot)];
    return (t >= 1 && t <= static_cast<int>(exits.size())) ? t : 0;
}

// The free cell nearest to `want` (by rings around it, each ring in reading order).
Cell nearest_free(const StoreyBuild& b, Cell want)
{
    for (int r = 0;; ++r)
        for (int dr = -r; dr <= r; ++dr)
            for (int dc = -r; dc <= r; ++dc) {
                // Only the rim of the square is new; its inside was tried on smaller rings. For r
                // = 2 that leaves 16 of 25 cells.
                if (std::max(std::abs(dc), std::abs(dr)) != r)
                    continue;
                const Cell c{want.first + dc, want.second + dr};
                if (!b.taken.count(c))
                    return c;
            }
}

void place(CastleLayout& layout, StoreyBuild& b, int storey, int room, Cell cell)
{
    // The room must be unplaced and the cell free, or the cell's earlier room would drop out of
    // `taken`. Columns and rows may be negative until the storey is shifted.
    MapPlace& p = layout.places[static_cast<std::size_t>(room - 1)];
    p.storey = storey;
    p.col = cell.first;
    p.row = cell.second;
    b.taken[cell] = room;
    b.queue.push_back(room);
    b.rooms.push_back(room);
}

void spread(const std::vector<RoomExitList>& exits, CastleLayout& layout, StoreyBuild& b, int storey)
{
    for (;;) {
        while (!b.queue.empty()) {
            const int room = b.queue.front();
            b.queue.pop_front();
            const MapPlace& here = layout.places[static_cast<std::size_t>(room - 1)];
            for (int slot = 0; slot < EDGE_SLOTS; ++slot) {
                const int t = target(exits, room, slot);
                if (!t || layout.places[static_cast<std::size_t>(t - 1)].storey >= 0)
                    continue;
                const Cell want{here.col + SLOT_DCOL[slot], here.row + SLOT_DROW[slot]};
                if (b.taken.count(want))
                    b.waiting.push_back({t, want});
                else
                    place(layout, b, storey, t, want);
            }
        }
        // The first waiting room still unplaced takes the nearest free cell; the spread goes on.
        auto it = std::find_if(b.waiting.begin(), b.waiting.end(), [&](const std::pair<int, Cell>& w) {
            // A waiting room may have been placed since through another exit; such entries are
            // passed over.
            return layout.places[static_cast<std::size_t>(w.first - 1)].storey < 0;
        });
        if (it == b.waiting.end())
            return;
        // Copied, not referenced, because the erase below destroys the entry.
        const auto [room, want] = *it;
        b.waiting.erase(it);
        place(layout, b, storey, room, nearest_free(b, want));
    }
}

// The room the next storey begins from: a stair target of a placed room, else the lowest
// unplaced room; 0 when every room is placed.
int next_seed(const std::vector<RoomExitList>& exits, const CastleLayout& layout, const std::vector<int>& order)
{
    auto unplaced = [&](int n) { return n && layout.places[static_cast<std::size_t>(n - 1)].storey < 0; };
    for (int room : order)
        for (int slot : STAIR_SLOTS)
            if (unplaced(target(exits, room, slot)))
                return target(exits, room, slot);
    for (int n = 1; n <= static_cast<int>(exits.size()); ++n)
        if (unplaced(n))
            return n;
    return 0;
}

}  // namespace

int opposite_slot(int slot)
{
    static constexpr int back[MAP_SLOTS] = {1, 0, 3, 2, 5, 4};
    return (slot >= 0 && slot < MAP_SLOTS) ? back[slot] : -1;
}

CastleLayout lay_out_castle(const std::vector<RoomExitList>& exits, int first_room)
{
    CastleLayout layout;
    layout.places.resize(exits.size());
    std::vector<int> order;  // rooms in the order they were placed
    int seed = (first_room >= 1 && first_room <= static_cast<int>(exits.size())) ? first_room
                                                                                 : next_seed(exits, layout, order);
    while (seed) {
        // The index this storey will get from the push_back below, so each turn must add exactly
        // one storey.
        const int storey = static_cast<int>(layout.storeys.size());
        StoreyBuild b;
        place(layout, b, storey, seed, {0, 0});
        spread(exits, layout, b, storey);

        int min_col = INT_MAX, min_row = INT_MAX, max_col = INT_MIN, max_row = INT_MIN;
        for (const auto& [cell, room] : b.taken) {
            min_col = std::min(min_col, cell.first);
            max_col = std::max(max_col, cell.first);
            min_row = std::min(min_row, cell.second);
            max_row = std::max(max_row, cell.second);
        }
        for (int room : b.rooms) {
            MapPlace& p = layout.places[static_cast<std::size_t>(room - 1)];
            // With columns -2 to 1, min_col is -2: column -2 becomes 0, 1 becomes 3, and the
            // storey is 1 + 2 + 1 = 4 wide.
            p.col -= min_col;
            p.row -= min_row;
            order.push_back(room);
        }
        layout.storeys.push_back({max_col - min_col + 1, max_row - min_row + 1, seed});
        seed = next_seed(exits, layout, order);
    }
    return layout;
}

std::vector<Passage> castle_passages(const std::vector<RoomExitList>& exits, const CastleLayout& layout)
{
    std::vector<Passage> passages;
    for (int room = 1; room <= static_cast<int>(exits.size()); ++room)
        for (int slot = 0; slot < MAP_SLOTS; ++slot) {
            const int t = target(exits, room, slot);
            if (!t)
                continue;
            Passage p;
            p.from = room;
            p.to = t;
            p.slot = slot;
            // Only the opposite slot counts: if right leads from 3 to 5, the left exit of 5 must
            // be 3. A way back through another slot still leaves this one-way.
            p.one_way = target(exits, t, opposite_slot(slot)) != room;
            if (slot < EDGE_SLOTS) {
                const MapPlace& a = layout.places[static_cast<std::size_t>(room - 1)];
                const MapPlace& b = layout.places[static_cast<std::size_t>(t - 1)];
                // The storey test comes first because two unplaced rooms would both have -1 and
                // seem to share a storey. A room moved to a free cell elsewhere fails the column
                // or row test.
                p.beside = a.storey >= 0 && a.storey == b.storey && b.col == a.col + SLOT_DCOL[slot] &&
                           b.row == a.row + SLOT_DROW[slot];
            }
            passages.push_back(p);
        }
    return passages;
}
