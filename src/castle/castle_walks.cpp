// The walk works on tiles: the knight's 32-pixel box fits a tile, so a tile he can stand on,
// joined to its open neighbours, is where he can go (he lines up with a gap by pushing against
// a wall). Edge exits put him on the same row or column at the far edge of the next room;
// stairs put him on the very tile he left. Monsters that can be killed or dodged are ignored;
// those that block a way (the Vampire, the Fairies), the dark room and the trap are gates
// that open only with their items. Which tiles pass, which the knight's box stands on, the
// edges and where they lead, and the trap's reach are the game's own rules (world/tiles.h,
// world/room_change.h, world/special_rooms.h), asked of a knight at a tile's corner.
#include "castle/castle_walks.h"

#include <array>
#include <deque>
#include <string>

#include "state/monster_table.h"
#include "state/item_table.h"
#include "world/room_change.h"
#include "world/special_rooms.h"

namespace castlec {
namespace {

struct Spot {
    int room, row, col;
};

constexpr int DR[4] = {-1, 1, 0, 0};
constexpr int DC[4] = {0, 0, 1, -1};
const char* EDGE_NAMES[4] = {"top", "bottom", "right", "left"};  // by exit slot

// The item that lets the knight past each gate.
struct GateItems {
    int vampire = ITEM_HOLY_CROSS;
    int fairies = ITEM_HARP;
    int dark_room = ITEM_LAMP;
    int trap = ITEM_NECKLACE;
};

class Walker {
public:
    Walker(const Castle& castle, const WalkRules& rules, Diagnostics& d)
        : castle_(castle), rules_(rules), d_(d), tiles_(tiles_of(castle))
    {
    }

    WalkResult run()
    {
        WalkResult result;
        int done_changes = 0;
        for (;;) {
            flood(result);
            WalkStep step;
            for (int i = 0; i < ITEM_COUNT; ++i)
                if (!(held_ & item_flag(i)) && !(rules_.withheld_items & item_flag(i)) && item_reached(i))
                    step.items.push_back(i);
            for (int i : step.items)
                held_ |= item_flag(i);
            for (Change change : CHANGES)
                if ((rules_.allowed_changes & change) && !(done_changes & change) && change_possible(change)) {
                    apply(castle_, change, tiles_);
                    done_changes |= change;
                    step.changes.push_back(change);
                }
            if (step.items.empty() && step.changes.empty())
                break;
            result.steps.push_back(step);
        }
        result.collected = held_;
        for (int n = 1; n <= ROOMS; ++n)
            result.reached[n] = room_reached(n);
        result.reached[castle_.record.places.way_out_room] = result.escaped;
        result.seen_tiles.reserve(ROOMS * ROWS * COLS);
        for (const auto& room : seen_)
            for (const auto& row : room)
                result.seen_tiles.insert(result.seen_tiles.end(), row.begin(), row.end());
        check_stair_sides();
        check_lamp_drops();
        return result;
    }

private:
    bool holds(int item) const { return (held_ & item_flag(item)) != 0; }
    char tile(int room, int row, int col) const { return tiles_[room - 1][row][col]; }
    bool seen(int room, int row, int col) const { return seen_[room - 1][row][col]; }

    bool room_reached(int n) const
    {
        for (const auto& row : seen_[n - 1])
            for (bool b : row)
                if (b)
                    return true;
        return false;
    }

    // Tiles the knight cannot stand on yet although they are floor: gate monsters and the trap.
    bool gated(int room, int row, int col) const
    {
        for (int m : {MONSTER_VAMPIRE, MONSTER_FAIRY_A, MONSTER_FAIRY_B}) {
            const MonsterRecord& mon = castle_.record.monsters[m];
            const int item = m == MONSTER_VAMPIRE ? GateItems{}.vampire : GateItems{}.fairies;
            if (mon.room == room && mon.y == row && mon.x == col && !holds(item))
                return true;
        }
        return room == castle_.record.places.trap_room && !holds(GateItems{}.trap) &&
               trap_zone_holds(col * TILE, castle_.record.places);
    }

    bool open_for_knight(int room, int row, int col) const
    {
        return tile_passes(tile(room, row, col)) && !gated(room, row, col);
    }

    void visit(const Spot& s)
    {
        if (seen_[s.room - 1][s.row][s.col])
            return;
        seen_[s.room - 1][s.row][s.col] = true;
        queue_.push_back(s);
    }

    void flood(WalkResult& result)
    {
        const BoxTiles start = box_tiles(castle_.record.places.start_x, castle_.record.places.start_y);
        for (int row = start.first_row; row <= start.last_row; ++row)
            if (open_for_knight(castle_.record.places.start_room, row, start.first_col))
                visit({castle_.record.places.start_room, row, start.first_col});
        // Tiles seen in earlier rounds may lead further now: walk from all of them again.
        for (int n = 1; n <= ROOMS; ++n)
            for (int r = 0; r < ROWS; ++r)
                for (int c = 0; c < COLS; ++c)
                    if (seen_[n - 1][r][c])
                        queue_.push_back({n, r, c});
        while (!queue_.empty()) {
            const Spot s = queue_.front();
            queue_.pop_front();
            for (int dir = 0; dir < 4; ++dir) {
                const int r = s.row + DR[dir], c = s.col + DC[dir];
                if (r < 0 || r >= ROWS || c < 0 || c >= COLS)
                    continue;
                const char t = tile(s.room, r, c);
                if (t == TILE_STAIR_M || t == TILE_STAIR_N)
                    take_stairs(s, t == TILE_STAIR_M ? SLOT_STAIR_M : SLOT_STAIR_N, r, c);
                else if (open_for_knight(s.room, r, c))
                    visit({s.room, r, c});
            }
            take_edges(s, result);
        }
    }

    const SourceLine& line_of(int room, int row) const { return castle_.room(room).row_lines[row]; }

    // Enters `target` at `arrival`, which must be floor there.
    void arrive(const Spot& from, int target, const Spot& arrival, const std::string& how)
    {
        if (target == castle_.record.places.dark_room && !holds(GateItems{}.dark_room))
            return;  // too dark: sent straight back out
        const char t = tile(target, arrival.row, arrival.col);
        if (!tile_passes(t)) {
            d_.error(line_of(from.room, from.row),
                     how + " of room " + std::to_string(from.room) + " at row " + std::to_string(from.row) +
                         " column " + std::to_string(from.col) + " puts the knight on row " +
                         std::to_string(arrival.row) + " column " + std::to_string(arrival.col) + " of room " +
                         std::to_string(target) + ", which is '" + std::string(1, t) + "'");
            return;
        }
        if (!gated(target, arrival.row, arrival.col))
            visit(arrival);
    }

    void take_edges(const Spot& s, WalkResult& result)
    {
        const CastleRoom& room = castle_.room(s.room);
        const BoxCorner corner = {s.col * TILE, s.row * TILE};
        const bool beyond[4] = {s.row == 0, s.row == ROWS - 1, s.col == COLS - 1, s.col == 0};
        for (int slot = SLOT_UP; slot <= SLOT_LEFT; ++slot) {
            if (!at_exit_edge(slot, corner.x, corner.y))
                continue;
            const bool across_rows = slot == SLOT_RIGHT || slot == SLOT_LEFT;
            if ((across_rows && s.row >= SHOWN_ROWS) || (!across_rows && s.col >= SHOWN_COLS))
                continue;  // a corner of the hidden border
            const int target = room.exits[slot];
            if (target == 0) {
                // The first wand room's middle rows end in blanks in the hidden column 24: with
                // no exit east, the knight may step into that column.
                const int first = castle_.record.places.wand_a_first_row;
                const bool wand_end = s.room == castle_.record.places.wand_room_a && slot == SLOT_RIGHT &&
                                      (s.row == first + 1 || s.row == first + 2);
                if (beyond[slot] && !wand_end)
                    d_.error(line_of(s.room, s.row), "the floor at row " + std::to_string(s.row) + " column " +
                                                         std::to_string(s.col) + " of room " + std::to_string(s.room) +
                                                         " lets the knight walk off the " + EDGE_NAMES[slot] +
                                                         " edge, where the room has no exit");
                continue;
            }
            if (target == castle_.record.places.way_out_room) {
                result.escaped = true;
                continue;
            }
            const BoxCorner across = across_exit_edge(slot, corner);
            const Spot arrival{target, tile_of(across.y), tile_of(across.x)};
            arrive(s, target, arrival, std::string("the ") + EDGE_NAMES[slot] + " exit");
        }
    }

    void take_stairs(const Spot& s, int slot, int stair_row, int stair_col)
    {
        const int target = castle_.room(s.room).exits[slot];
        if (target == 0 || target == castle_.record.places.way_out_room)
            return;  // reported by the exit checks
        stair_uses_.push_back({s, slot, stair_row, stair_col});
        arrive(s, target, {target, s.row, s.col},
               std::string("the stairs '") + tile(s.room, stair_row, stair_col) + "'");
    }

    // A knight pushing into stairs may stand half on the tile beside the one he came from:
    // that tile must be floor in the other room too.
    void check_stair_sides()
    {
        for (const StairUse& u : stair_uses_) {
            const int target = castle_.room(u.from.room).exits[u.slot];
            if (target == castle_.record.places.dark_room && !holds(GateItems{}.dark_room))
                continue;
            const bool vertical_push = u.stair_col == u.from.col;
            for (int side : {-1, 1}) {
                const int r = u.from.row + (vertical_push ? 0 : side);
                const int c = u.from.col + (vertical_push ? side : 0);
                if (r < 0 || r >= ROWS || c < 0 || c >= COLS || !seen(u.from.room, r, c))
                    continue;
                const char t = tile(target, r, c);
                if (!tile_passes(t))
                    d_.error(line_of(u.from.room, u.from.row),
                             "a knight on rows/columns beside the stairs at row " + std::to_string(u.stair_row) +
                                 " column " + std::to_string(u.stair_col) + " of room " + std::to_string(u.from.room) +
                                 " can arrive half on row " + std::to_string(r) + " column " + std::to_string(c) +
                                 " of room " + std::to_string(target) + ", which is '" + std::string(1, t) + "'");
            }
        }
    }

    // Without the Lamp the dark room sends the knight to its stair-m room at the same place:
    // wherever he can stand there (he may drop the Lamp anywhere), that room must be floor.
    void check_lamp_drops()
    {
        const int out = castle_.room(castle_.record.places.dark_room).exits[SLOT_STAIR_M];
        if (out == 0 || out == castle_.record.places.way_out_room)
            return;  // reported by the fixed-place checks
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLS; ++c)
                if (seen(castle_.record.places.dark_room, r, c) && !tile_passes(tile(out, r, c)))
                    d_.error(line_of(castle_.record.places.dark_room, r),
                             "a knight without the Lamp at row " + std::to_string(r) + " column " + std::to_string(c) +
                                 " of room " + std::to_string(castle_.record.places.dark_room) +
                                 " is sent to the same place in room " + std::to_string(out) + ", which is '" +
                                 std::string(1, tile(out, r, c)) + "'");
    }

    bool item_reached(int i) const
    {
        const ItemRecord& item = castle_.record.items[i];
        if (item_hidden(item)) {
            const int n = hiding_room(item);
            for (int r = 0; r < ROWS; ++r)
                for (int c = 0; c < COLS; ++c)
                    if (seen(n, r, c) && tile(n, r, c) == TILE_SEARCH_SPOT)
                        return true;
            return false;
        }
        return seen(item.room, item.row - 1, item.col - 1);
    }

    bool change_possible(Change change) const
    {
        switch (change) {
        case CHANGE_GATE: return holds(ITEM_SCEPTER) && room_reached(castle_.record.places.gate_room);
        case CHANGE_WAND_A: return holds(ITEM_MAGIC_WAND) && room_reached(castle_.record.places.wand_room_a);
        case CHANGE_WAND_B: return holds(ITEM_MAGIC_WAND) && room_reached(castle_.record.places.wand_room_b);
        case CHANGE_DARK_DOOR:
            if (!holds(ITEM_KEY))
                return false;
            for (int col : {castle_.record.places.dark_door_col_a, castle_.record.places.dark_door_col_b})
                for (int dir = 0; dir < 4; ++dir) {
                    const int r = castle_.record.places.dark_door_row + DR[dir], c = col + DC[dir];
                    if (r >= 0 && r < ROWS && c >= 0 && c < COLS && seen(castle_.record.places.dark_room, r, c))
                        return true;
                }
            return false;
        }
        return false;
    }

    struct StairUse {
        Spot from;
        int slot, stair_row, stair_col;
    };

    const Castle& castle_;
    WalkRules rules_;
    Diagnostics& d_;
    CastleTiles tiles_;
    int32_t held_ = 0;
    std::array<std::array<std::array<bool, COLS>, ROWS>, ROOMS> seen_{};
    std::deque<Spot> queue_;
    std::vector<StairUse> stair_uses_;
};

bool same_reach(const WalkResult& a, const WalkResult& b, int32_t ignore_items)
{
    return a.reached == b.reached && a.escaped == b.escaped &&
           (a.collected | ignore_items) == (b.collected | ignore_items);
}

const SourceLine& item_line(const Castle& castle, const ItemRecord& item)
{
    if (item_hidden(item))
        return castle.room(hiding_room(item)).header;
    return castle.room(item.room).row_lines[item.row - 1];
}

}  // namespace

WalkResult walk_castle(const Castle& castle, const WalkRules& rules, Diagnostics& diagnostics)
{
    return Walker(castle, rules, diagnostics).run();
}

void check_walks(const Castle& castle, Diagnostics& d, WalkResult& solution)
{
    // Every way in must be sound whichever rewrites the knight has done so far.
    for (int allowed = 0; allowed < ALL_CHANGES; ++allowed)
        walk_castle(castle, WalkRules{allowed, 0}, d);
    solution = walk_castle(castle, WalkRules{}, d);

    const int start = castle.record.places.start_room;
    for (int n = 1; n <= ROOMS; ++n)
        if (castle.room(n).defined && n != castle.record.places.way_out_room && !solution.reached[n])
            d.error(castle.room(n).header,
                    "room " + std::to_string(n) + " cannot be reached from room " + std::to_string(start) +
                        ", even with every item",
                    2);
    for (const ItemRecord& item : castle.record.items)
        if (!(solution.collected & item.flag))
            d.error(item_line(castle, item), std::string("the ") + item.name + " can never be reached", 1);
    if (!solution.escaped)
        d.error(castle.room(castle.record.places.gate_room).header,
                "the knight can never leave the castle through room " +
                    std::to_string(castle.record.places.way_out_room),
                3);

    // Each gate must keep something out of reach.
    for (int gate : {ITEM_LAMP, ITEM_KEY, ITEM_HOLY_CROSS, ITEM_HARP, ITEM_NECKLACE, ITEM_MAGIC_WAND, ITEM_SCEPTER}) {
        const WalkResult without = walk_castle(castle, WalkRules{ALL_CHANGES, item_flag(gate)}, d);
        if (same_reach(without, solution, item_flag(gate)))
            d.error(item_line(castle, castle.record.items[gate]),
                    std::string("the ") + castle.record.items[gate].name +
                        " guards nothing: every room and item can be reached without it");
    }
}

}  // namespace castlec
