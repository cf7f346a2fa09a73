// Walks the castle with the game's own handling of a held direction (edge exit, step with its creep,
// stairs) from the new-game position, then drops, picks up and searches with the game's own
// commands wherever the walk says they can happen.
#include "castle_reach.h"

#include <allegro.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>

#include "actors/arrow_step.h"
#include "actors/player_move.h"
#include "devices/input.h"
#include "devices/stand_in_keys.h"
#include "items/item_commands.h"
#include "state/item_table.h"
#include "items/pickup_search.h"
#include "state/game_state.h"
#include "state/castle_record.h"
#include "world/room_change.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

constexpr long MAX_POSITIONS = 3000000;  // far above any castle; a bound, not a goal
// Breadth-first order together with this order of presses settles which move comes first at a
// tile, and so which press is kept in stood_ and entered_ and named in a fault.
constexpr Direction WALK_ORDER[4] = {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN};
// Indexed by the numeric facing the game stores, so it must follow the values of Direction, not
// the order of WALK_ORDER.
const char* const DIR_NAMES[4] = {"up", "down", "left", "right"};

struct Pos {
    int room, x, y;
};

// One press of a direction from a position and where it left the knight.
struct Move {
    Pos from;
    Direction dir;
    Pos to;
};

// Where the step of a press started and ended, in the room it was taken in.
struct StepSpan {
    Pos before, after;
};

struct DropFrom {
    Pos at;
    int dir;
};

// Packs a position into 32 bits: the room from bit 22 up, x + 64 in bits 11 to 21, y + 64 in bits
// 0 to 10. Room 1 at (0,0) gives 4194304 + 131072 + 64 = 4325440. The 64 keeps slightly negative
// coordinates from borrowing into the next field, and reach() refuses what would not fit. Keys
// sort by room, then x, then y.
uint32_t key_of(const Pos& p)
{
    return static_cast<uint32_t>(p.room) << 22 | static_cast<uint32_t>(p.x + 64) << 11 |
           static_cast<uint32_t>(p.y + 64);
}

// stair_touch lies outside `game` and would carry over from the press before, so it is cleared
// here to make each replay depend on the position alone.
void place(const Pos& p, int dir)
{
    game.current_room = p.room;
    game.player_x = p.x;
    game.player_y = p.y;
    game.player_dir = dir;
    stair_touch = 0;
}

Pos here() { return {game.current_room, game.player_x, game.player_y}; }

// One pass's handling of one held direction, as the main loop does it.
Pos press(const Pos& from, Direction dir, StepSpan* step = nullptr)
{
    // The facing before a press is fixed, so a position needs exploring only once, whatever
    // facings the knight arrives with.
    place(from, DIR_DOWN);
    const ArrowStep s = handle_arrow(dir);
    if (step)
        *step = {{s.room, s.from_x, s.from_y}, {s.room, s.to_x, s.to_y}};
    // Read back from the game rather than from the step, because an exit or a stair may have moved
    // him on, even into another room.
    return here();
}

// Rooms count from 1, rows and columns from 0. Nothing is checked here, so callers test
// in_stored_grid first or loop within the grid.
char tile(int room, int row, int col) { return game.rooms[room - 1].tiles[row][col]; }

std::string where(int room, int row, int col)
{
    return "room " + std::to_string(room) + " row " + std::to_string(row) + " column " + std::to_string(col) + ": ";
}

std::string at(const Pos& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// explore() fills moves_ and the two tile tables, and the checks after it replay those moves
// instead of searching again. The ways must be opened before exploring, since that rewrites castle
// rows, and the checks must come last, since they look up tables that only explore() fills.
class Walk {
public:
    ReachReport run()
    {
        open_every_way();
        explore();
        report_.rooms = 0;
        for (int n = 1; n <= ROOM_COUNT; ++n)
            report_.rooms += room_seen_[n - 1] ? 1 : 0;
        check_drops();
        check_items();
        check_search_spots();
        if (!report_.escaped)
            report_.faults.push_back("room " + std::to_string(castle.places.start_room) +
                                     ": the walk never reaches room " + std::to_string(castle.places.way_out_room) +
                                     ", the way out");
        return report_;
    }

private:
    void open_every_way()
    {
        std::memcpy(game.items, item_table, sizeof game.items);
        // Room -1 matches no castle room, so no monster stands in the knight's way.
        for (MonsterRecord& m : game.monsters)
            m.room = -1;
        // The mask and the count must agree: two flags, a count of 2. The Necklace is worn and is
        // not part of either.
        game.carried = item_flag(ITEM_LAMP) | item_flag(ITEM_KEY);
        game.carried_count = 2;
        game.worn = item_flag(ITEM_NECKLACE);
        // The real commands rewrite the rows; the dark room's door opens when walked into.
        game.current_room = castle.places.gate_room;
        use_item(ITEM_SCEPTER);
        for (int room : {castle.places.wand_room_a, castle.places.wand_room_b}) {
            game.current_room = room;
            use_item(ITEM_MAGIC_WAND);
        }
    }

    void reach(const Pos& p, int dir)
    {
        // Beyond these bounds x + 64 or y + 64 might not fit its 11 bits in key_of: 1000 gives
        // 1064, below 2048, and -64 gives 0. Such a position is reported and not walked on from.
        if (p.x < -64 || p.x > 1000 || p.y < -64 || p.y > 1000 || p.room < 1 || p.room > ROOM_COUNT) {
            report_.faults.push_back("room " + std::to_string(p.room) + ": the knight is put at " + at(p) +
                                     ", far outside the playfield");
            return;
        }
        // A new entry starts at 0 and each visit sets a bit, so 0 means the position is new and it
        // is queued just once.
        uint8_t& dirs = seen_[key_of(p)];
        if (dirs == 0) {
            queue_.push_back(p);
            room_seen_[p.room - 1] = true;
        }
        // Facings are added on later visits too, because check_drops needs each one: facing 3 sets
        // bit value 8.
        dirs |= static_cast<uint8_t>(1 << dir);
    }

    // Tiles the knight stands on after the press, and tiles his step moved into (only those
    // are scanned by the step, so only there does walking pick an item up).
    void cover(const Pos& to, const StepSpan& step, int index)
    {
        const BoxTiles stands = box_tiles(to.x, to.y);
        for (int row = stands.first_row; row <= stands.last_row; ++row)
            for (int col = stands.first_col; col <= stands.last_col; ++col)
                if (in_stored_grid(col, row) && stood_[to.room - 1][row][col] < 0)
                    stood_[to.room - 1][row][col] = index;
        const Pos& p = step.after;
        // A tile counts as entered when the box covers it after the step but not before, so a
        // blocked step enters nothing. The step's own room is used, as `to` may already be in the
        // next one.
        const BoxTiles before = box_tiles(step.before.x, step.before.y), after = box_tiles(p.x, p.y);
        for (int row = after.first_row; row <= after.last_row; ++row)
            for (int col = after.first_col; col <= after.last_col; ++col)
                if (in_stored_grid(col, row) && !box_covers(before, col, row) && entered_[p.room - 1][row][col] < 0)
                    entered_[p.room - 1][row][col] = index;
    }

    void explore()
    {
        // 0 is a valid index into moves_, so -1 stands for "no move yet".
        for (auto* table : {&stood_, &entered_})
            for (auto& room : *table)
                for (auto& row : room)
                    for (int& c : row)
                        c = -1;
        // The start has no move behind it, so the tiles under it enter stood_ only once some press
        // ends on them.
        reach({castle.places.start_room, castle.places.start_x, castle.places.start_y}, DIR_DOWN);
        while (!queue_.empty()) {
            const Pos p = queue_.front();
            queue_.pop_front();
            // Going over the bound leaves a fault, so the castle is not passed, though the later
            // checks still run on what was found so far.
            if (++report_.positions > MAX_POSITIONS) {
                report_.faults.push_back("room 1: the walk passes " + std::to_string(MAX_POSITIONS) +
                                         " positions; the castle is too open to check");
                return;
            }
            for (Direction dir : WALK_ORDER) {
                StepSpan step;
                const Pos to = press(p, dir, &step);
                const int facing = game.player_dir;
                // Entering the way out is noted but not recorded as a move or position, so that
                // room is not walked and does not count in report_.rooms.
                if (to.room == castle.places.way_out_room) {
                    report_.escaped = true;
                    continue;
                }
                moves_.push_back({p, dir, to});
                cover(to, step, static_cast<int>(moves_.size()) - 1);
                reach(to, facing);
                // Both outcomes are queued, staying with the Lamp and being turned back without
                // it. The second call relies on `game` still holding the position this press ended
                // at.
                if (to.room == castle.places.dark_room)
                    reach(bounced_without_lamp(), facing);
            }
        }
    }

    // A knight who left the Lamp behind is turned back on entering the dark room.
    Pos bounced_without_lamp()
    {
        const int32_t carried = game.carried;
        game.carried &= ~item_flag(ITEM_LAMP);
        check_special_rooms();
        game.carried = carried;
        return here();
    }

    // Repeats a recorded press and tells whether it picked up `item`.
    bool press_takes(const Move& m, int item)
    {
        const int32_t carried = game.carried, count = game.carried_count;
        press(m.from, m.dir);
        const bool taken = (game.carried & item_flag(item)) != 0;
        // Only the carried mask and count are put back. The tile and the item's record may have
        // changed, and undoing what matters there is left to the caller.
        game.carried = carried;
        game.carried_count = count;
        return taken;
    }

    void check_drops()
    {
        // Both tables are static and keep their values between runs, so `dropped` is cleared each
        // time. `drops` needs no clearing, as it is read only where `dropped` is true.
        static DropFrom drops[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];
        static bool dropped[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];
        std::memset(dropped, 0, sizeof dropped);
        for (const auto& [key, dirs] : seen_) {
            // Undoes key_of: 4325440 gives room 1, then 64 - 64 = 0 for both x and y.
            const Pos p{static_cast<int>(key >> 22), static_cast<int>((key >> 11) & 0x7ff) - 64,
                        static_cast<int>(key & 0x7ff) - 64};
            for (int dir = 0; dir < 4; ++dir) {
                if (!(dirs & (1 << dir)))
                    continue;
                const TileSpot t = drop_target(p.x, p.y, dir);
                if (!in_stored_grid(t.col, t.row) || tile(p.room, t.row, t.col) != TILE_FLOOR)
                    continue;
                bool& d = dropped[p.room - 1][t.row][t.col];
                // An unordered_map has no fixed order of iteration. Keeping the smallest key makes
                // the drop named in a fault the same from run to run: of x 8 and x 16 in one room,
                // x 8 wins.
                if (!d || key_of(p) < key_of(drops[p.room - 1][t.row][t.col].at)) {
                    d = true;
                    drops[p.room - 1][t.row][t.col] = {p, dir};
                }
            }
        }
        for (int room = 1; room <= ROOM_COUNT; ++room) {
            int tiles = 0;
            for (int row = 0; row < ROOM_ROWS; ++row)
                for (int col = 0; col < ROOM_COLS; ++col)
                    if (dropped[room - 1][row][col]) {
                        ++tiles;
                        check_drop(room, row, col, drops[room - 1][row][col]);
                    }
            // A room the walk did not enter has no positions to drop from, so only rooms he stands
            // in are held to this.
            if (tiles == 0 && room_seen_[room - 1])
                report_.faults.push_back("room " + std::to_string(room) +
                                         ": no blank floor ' ' anywhere the knight can drop an item");
        }
    }

    // Drops the Crown there with the real command, then walks into it with the real step.
    void check_drop(int room, int row, int col, const DropFrom& from)
    {
        ++report_.drop_tiles;
        const std::string what = "a drop from " + at(from.at) + " facing " + DIR_NAMES[from.dir] + " lands here";
        // entered_ and not stood_: a tile he merely stands on is not scanned for items, so the
        // drop could not be regained there.
        const int index = entered_[room - 1][row][col];
        if (index < 0) {
            report_.faults.push_back(where(room, row, col) + what + ", and the knight can never walk into it again");
            return;
        }
        const ItemRecord crown = game.items[ITEM_CROWN];
        const int32_t carried = game.carried, count = game.carried_count;
        // The Crown is put in his hands first, mask and count together, so that drop_item has it
        // to drop.
        game.carried |= item_flag(ITEM_CROWN);
        ++game.carried_count;
        place(from.at, from.dir);
        drop_item(ITEM_CROWN);
        // An item lies on the map as a letter, 'A' plus its sprite number, so sprite 2 shows as
        // 'C'. Any other character here means the drop did not land.
        const char letter = static_cast<char>('A' + crown.sprite);
        if (tile(room, row, col) != letter) {
            report_.faults.push_back(where(room, row, col) + what +
                                     " by the rules of this walk, but the game's drop refuses it");
        } else if (!press_takes(moves_[index], ITEM_CROWN)) {
            report_.faults.push_back(where(room, row, col) + what + ", and the step from " + at(moves_[index].from) +
                                     " into it does not pick the item up again");
        }
        // check_drops passes only floor tiles, so floor is what was here before. Restoring it, and
        // the Crown's record, keeps one drop from affecting the next.
        game.rooms[room - 1].tiles[row][col] = TILE_FLOOR;
        game.items[ITEM_CROWN] = crown;
        game.carried = carried;
        game.carried_count = count;
    }

    void check_items()
    {
        for (int i = 0; i < ITEM_COUNT; ++i) {
            const ItemRecord& item = item_table[i];
            if (item.room < 1 || item.room >= HIDDEN_ROOM_BASE)
                continue;  // hidden: found by searching
            // The table counts rows and columns from 1, the tile arrays from 0: row 14 column 19
            // is looked up, and reported, as row 13 column 18.
            const int row = item.row - 1, col = item.col - 1;
            const int index = in_stored_grid(col, row) ? entered_[item.room - 1][row][col] : -1;
            if (index < 0) {
                report_.faults.push_back(where(item.room, row, col) + "the " + item.name + " can never be reached");
                continue;
            }
            char& t = game.rooms[item.room - 1].tiles[row][col];
            const char before = t;
            // The letter is written for the replay whatever the tile holds by now, and the old
            // character goes back afterwards.
            t = static_cast<char>('A' + item.sprite);
            if (press_takes(moves_[index], i))
                ++report_.items;
            else
                report_.faults.push_back(where(item.room, row, col) + "the step from " + at(moves_[index].from) +
                                         " into the " + item.name + " does not pick it up");
            t = before;
        }
    }

    void check_search_spots()
    {
        for (int room = 1; room <= ROOM_COUNT; ++room)
            for (int row = 0; row < ROOM_ROWS; ++row)
                for (int col = 0; col < ROOM_COLS; ++col) {
                    if (tile(room, row, col) != TILE_SEARCH_SPOT)
                        continue;
                    // Searching needs the knight to stand on the spot, not to step into it, so
                    // stood_ is asked here.
                    const int index = stood_[room - 1][row][col];
                    if (index < 0) {
                        report_.faults.push_back(where(room, row, col) + "a search spot the knight can never stand on");
                        continue;
                    }
                    place(moves_[index].to, DIR_DOWN);
                    if (!player_on_search_spot()) {
                        report_.faults.push_back(where(room, row, col) + "the knight at " + at(moves_[index].to) +
                                                 " covers this search spot, but the game's search does not see it");
                        continue;
                    }
                    ++report_.search_spots;
                    check_hidden_items(room, row, col);
                }
    }

    // The first spot reached in a room that hides items finds them with the real search.
    void check_hidden_items(int room, int row, int col)
    {
        if (searched_[room - 1])
            return;
        // Marked only once a spot has passed the game's own test, so a spot that fails leaves the
        // search to a later one in the room.
        searched_[room - 1] = true;
        const int32_t carried = game.carried, count = game.carried_count;
        // With empty hands, a flag set after search_here can only come from the search itself.
        game.carried = 0;
        game.carried_count = 0;
        search_here();
        for (const ItemRecord& item : item_table)
            if (item_hidden_in(item, room) && !(game.carried & item.flag))
                report_.faults.push_back(where(room, row, col) + "searching here does not find the " + item.name);
        game.carried = carried;
        game.carried_count = count;
    }

    ReachReport report_;
    std::unordered_map<uint32_t, uint8_t> seen_;  // position -> the facings he has there
    std::deque<Pos> queue_;
    // Only appended to, so the indexes held in stood_ and entered_ stay valid.
    std::vector<Move> moves_;
    // The first move after which the knight stands on a tile, and the first whose step enters it.
    int stood_[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];
    int entered_[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];
    bool room_seen_[ROOM_COUNT] = {};
    bool searched_[ROOM_COUNT] = {};
};

}  // namespace

ReachReport check_castle_reach()
{
    // Static, like the walk on the heap, to spare the stack; calls must therefore not overlap.
    static GameState saved;
    std::memcpy(&saved, &game, sizeof game);
    // stair_touch is not part of `game`, so the copy above misses it and it is saved by itself.
    const int32_t saved_stair = stair_touch;
    set_input_source(&no_keys);
    auto walk = std::make_unique<Walk>();  // its tile tables are too large for the stack
    ReachReport report = walk->run();
    set_input_source(nullptr);
    std::memcpy(&game, &saved, sizeof game);
    stair_touch = saved_stair;
    return report;
}
