// Room-by-room checks: the fixed places of the rules, and exits that agree with each other.
#include "castle/castle_checks.h"

#include <string>

#include "state/monster_table.h"
#include "castle/castle_changes.h"
#include "state/item_table.h"

namespace castlec {
namespace {

// Exits that deliberately lead one way only: the way out is never shown, so nothing leads back.
bool allowed_one_way(const Castle& castle, int target) { return target == castle.record.places.way_out_room; }

std::string room_name(int n) { return "room " + std::to_string(n); }

// Indexed by the SLOT_ constants, so the order here must follow theirs.
const char* SLOT_NAMES[SLOTS] = {"up", "down", "right", "left", "stair-m", "stair-n"};
// The slot by which the neighbour leads back: leaving by up, one returns by down. It covers the
// four edge slots only; stairs are matched by tile in check_stairs.
constexpr int REVERSE_SLOT[4] = {SLOT_DOWN, SLOT_UP, SLOT_LEFT, SLOT_RIGHT};

// Rows and columns are reported as the code indexes them, counted from 0.
std::string at(int row, int col) { return "row " + std::to_string(row) + " column " + std::to_string(col); }

std::string quoted(char c) { return std::string("'") + c + "'"; }

// Searches the whole stored grid, the undrawn last row and column included.
bool has_tile(const CastleRoom& room, char tile)
{
    for (const std::string& row : room.rows)
        if (row.find(tile) != std::string::npos)
            return true;
    return false;
}

// The start is given in pixels; box_tiles turns it into an inclusive range of rows and columns.
// Each solid tile in that range gets its own error, on the source line of its row.
void check_start(const Castle& castle, Diagnostics& d)
{
    const CastleRoom& room = castle.room(castle.record.places.start_room);
    const BoxTiles start = box_tiles(castle.record.places.start_x, castle.record.places.start_y);
    for (int row = start.first_row; row <= start.last_row; ++row)
        for (int col = start.first_col; col <= start.last_col; ++col)
            if (!tile_passes(room.rows[row][col]))
                d.error(room.row_lines[row], "the knight starts on " + at(row, col) + " of " +
                                                 room_name(castle.record.places.start_room) +
                                                 ", which must let him through, found " + quoted(room.rows[row][col]));
}

// A rewrite must open something, and must not turn floor into wall (nobody may stand in it).
void check_change(const Castle& castle, Change change, Diagnostics& d)
{
    // Counts tiles that go from solid to passing over the whole change. Single rows may open
    // nothing, as long as the change as a whole opens something.
    int opened = 0;
    for (const RowPatch& p : patches_of(castle, change)) {
        const CastleRoom& room = castle.room(p.room);
        for (std::size_t i = 0; i < p.text.size(); ++i) {
            const int col = p.col + static_cast<int>(i);
            // The comparison is with the castle's starting tiles, so each change is judged alone,
            // without the effect of the others.
            const char before = room.rows[p.row][col];
            const char after = p.text[i];
            if (tile_passes(before) && !tile_passes(after))
                d.error(room.row_lines[p.row], name_of(castle, change) + ", turning the floor at " + at(p.row, col) +
                                                   " into wall " + quoted(after));
            if (!tile_passes(before) && tile_passes(after))
                ++opened;
            // Only the blanks of the opened row are tied to 'f'. A wall tile that the row keeps
            // beside the gate is not held to it.
            if (change == CHANGE_GATE && after == ' ' && before != 'f')
                d.error(room.row_lines[p.row], "the gate of " + room_name(p.room) + " needs the door tile 'f' at " +
                                                   at(p.row, col) + ", found " + quoted(before));
            // Unlike the gate, the dark door's patch is blank throughout, so each tile it covers
            // must be 'f'.
            if (change == CHANGE_DARK_DOOR && before != 'f')
                d.error(room.row_lines[p.row], "the locked door of " + room_name(p.room) + " needs 'f' at " +
                                                   at(p.row, col) + ", found " + quoted(before));
        }
    }
    // No single row is to blame when nothing opens, so the error points to the room's header.
    if (opened == 0)
        d.error(castle.room(room_of(castle, change)).header,
                name_of(castle, change) + " in the rules, but its rows open nothing here");
}

// The stair-m slot here serves as the way a knight without the Lamp is sent out, so it must be set
// even if the room has no 'm' tile. check_stairs makes the matching exception.
void check_dark_room(const Castle& castle, Diagnostics& d)
{
    const CastleRoom& room = castle.room(castle.record.places.dark_room);
    if (room.exits[SLOT_STAIR_M] == 0)
        d.error(room.exits_line, room_name(castle.record.places.dark_room) +
                                     " sends a knight without the Lamp out through its stair-m slot, which is 0");
    // An 'f' is accepted only in the door's row at one of its two columns. With the door at row 9,
    // columns 11 and 12, an 'f' at row 9 column 13 is an error.
    for (int row = 0; row < ROWS; ++row)
        for (int col = 0; col < COLS; ++col)
            if (room.rows[row][col] == 'f' &&
                !(row == castle.record.places.dark_door_row &&
                  (col == castle.record.places.dark_door_col_a || col == castle.record.places.dark_door_col_b)))
                d.error(room.row_lines[row], "a door tile at " + at(row, col) + " of " +
                                                 room_name(castle.record.places.dark_room) +
                                                 " would only open the locked door, never itself");
}

// Walks the same two rows and the same inclusive column span that flood_patches rewrites, end
// columns included, since those turn from floor into wall as well.
void check_trap(const Castle& castle, Diagnostics& d)
{
    const CastleRoom& room = castle.room(castle.record.places.trap_room);
    for (int row : {castle.record.places.flood_row_a, castle.record.places.flood_row_b})
        for (int col = castle.record.places.flood_first_col; col <= castle.record.places.flood_last_col; ++col)
            if (!tile_passes(room.rows[row][col]))
                d.error(room.row_lines[row], "the flood of " + room_name(castle.record.places.trap_room) +
                                                 " fills a corridor: " + at(row, col) + " must be floor, found " +
                                                 quoted(room.rows[row][col]));
}

// A hidden item has no tile of its own and needs only a search spot in its hiding room; the others
// must lie on a blank floor tile.
void check_items(const Castle& castle, Diagnostics& d)
{
    for (const ItemRecord& item : castle.record.items) {
        if (item_hidden(item)) {
            const CastleRoom& room = castle.room(hiding_room(item));
            if (!has_tile(room, '#'))
                d.error(room.header, std::string("the ") + item.name + " is hidden in room " +
                                         std::to_string(hiding_room(item)) + ", which needs a search spot '#'");
            continue;
        }
        const CastleRoom& room = castle.room(item.room);
        // Item places count from 1 and the tiles from 0: an item at row 1, column 1 lies on
        // rows[0][0]. A stored 0 becomes -1 and is caught by the range test below.
        const int row = item.row - 1, col = item.col - 1;
        // This test must stay ahead of the tile lookup, which indexes the row and the string
        // directly.
        if (row < 0 || row >= ROWS || col < 0 || col >= COLS) {
            d.error(room.header,
                    std::string("the ") + item.name + " lies outside the tiles of room " + std::to_string(item.room));
            continue;
        }
        // Stricter than tile_passes: the tile must be exactly ' ', so a '*' is refused even though
        // the knight can walk there.
        if (room.rows[row][col] != ' ')
            d.error(room.row_lines[row], std::string("the ") + item.name + " is placed at " + at(row, col) +
                                             " of room " + std::to_string(item.room) +
                                             ", which must be floor ' ', found " + quoted(room.rows[row][col]));
    }
}

void check_monsters(const Castle& castle, Diagnostics& d)
{
    // At this stage x and y are a column and a row counted from 0, unlike an item's place, so
    // nothing is subtracted before the lookup.
    for (const MonsterRecord& m : castle.record.monsters) {
        const CastleRoom& room = castle.room(m.room);
        // As with items, the bounds come first because the lookup below relies on them, and a
        // monster outside them gets this one error only.
        if (m.y < 0 || m.y >= ROWS || m.x < 0 || m.x >= COLS) {
            d.error(room.header,
                    std::string("the ") + m.name + " starts outside the tiles of room " + std::to_string(m.room));
            continue;
        }
        if (room.rows[m.y][m.x] != ' ')
            d.error(room.row_lines[m.y], std::string("the ") + m.name + " starts at " + at(m.y, m.x) + " of room " +
                                             std::to_string(m.room) + ", which must be floor ' ', found " +
                                             quoted(room.rows[m.y][m.x]));
    }
}

// Row 18 and column 24 are never drawn, and the knight never steps into them where an exit
// leads on: a blank there would take a dropped item out of sight and out of reach for good.
void check_hidden_border(const Castle& castle, Diagnostics& d)
{
    for (int n = 1; n <= ROOMS; ++n) {
        if (n == castle.record.places.way_out_room)
            continue;  // never shown, never stood in
        const CastleRoom& room = castle.room(n);
        for (int row = 0; row < ROWS; ++row)
            for (int col = 0; col < COLS; ++col)
                if ((row == ROWS - 1 || col == COLS - 1) && room.rows[row][col] == ' ')
                    d.error(room.row_lines[row], "room " + std::to_string(n) + " has a blank ' ' at " + at(row, col) +
                                                     ", which is never drawn: an item dropped there is lost; use '*' "
                                                     "where the way passes, wall where it does not");
    }
}

// One exit of any of the six kinds is enough, and the search ends at the first. Exits of the
// way-out room itself do not count. Whether the knight can walk to that exit is not asked here.
void check_way_out(const Castle& castle, Diagnostics& d)
{
    for (int n = 1; n <= ROOMS; ++n)
        if (n != castle.record.places.way_out_room)
            for (int target : castle.room(n).exits)
                if (target == castle.record.places.way_out_room)
                    return;
    d.error(castle.room(castle.record.places.way_out_room).header,
            "no exit leads to " + room_name(castle.record.places.way_out_room) + ", the way out of the castle");
}

// The tiles of the room with every rewrite done, to find its openings.
bool edge_open(const CastleTiles& tiles, int n, int slot)
{
    // Room n sits at index n - 1. Only the four edge slots make sense here: any slot past
    // SLOT_RIGHT is read as the left edge.
    const auto& rows = tiles[n - 1];
    // Up and down run along the columns, right and left along the rows; the comparison relies on
    // SLOT_UP and SLOT_DOWN coming before the other two. Only the drawn part is scanned.
    for (int i = 0; i < (slot <= SLOT_DOWN ? SHOWN_COLS : SHOWN_ROWS); ++i) {
        // The lower and right edges are the last drawn row and column, not the stored ones behind
        // them, since the drawn edge is where the opening has to be.
        const char t = slot == SLOT_UP      ? rows[0][i]
                       : slot == SLOT_DOWN  ? rows[SHOWN_ROWS - 1][i]
                       : slot == SLOT_RIGHT ? rows[i][SHOWN_COLS - 1]
                                            : rows[i][0];
        // A single passing tile counts as an opening; its width against the knight's box is not
        // measured.
        if (tile_passes(t))
            return true;
    }
    return false;
}

// Takes the tiles with the rewrites done, so an exit behind the gate or a wand wall counts as open
// although it starts closed. The reverse case, an opening without an exit, raises no error here.
void check_edge_exits(const Castle& castle, const CastleTiles& opened, int n, Diagnostics& d)
{
    const CastleRoom& room = castle.room(n);
    for (int slot = SLOT_UP; slot <= SLOT_LEFT; ++slot) {
        const int target = room.exits[slot];
        if (target == 0)
            continue;
        // An exit to its own room is reported once and skipped, since the tests for an opening and
        // for the way back would only add errors about the same mistake.
        if (target == n) {
            d.error(room.exits_line,
                    std::string("the ") + SLOT_NAMES[slot] + " exit of room " + std::to_string(n) + " leads to itself");
            continue;
        }
        if (!edge_open(opened, n, slot))
            d.error(room.exits_line, std::string("room ") + std::to_string(n) + " has an exit " + SLOT_NAMES[slot] +
                                         " but no opening on that edge");
        // If room 12 leads right to room 13, the left exit of room 13 must be 12. Any other
        // number, or 0, is an error unless the target is the way out.
        const int back = castle.room(target).exits[REVERSE_SLOT[slot]];
        if (back != n && !allowed_one_way(castle, target))
            d.error(room.exits_line, std::string("the ") + SLOT_NAMES[slot] + " exit of room " + std::to_string(n) +
                                         " leads to room " + std::to_string(target) + ", whose " +
                                         SLOT_NAMES[REVERSE_SLOT[slot]] + " exit leads to " +
                                         (back ? "room " + std::to_string(back) : std::string("nowhere")) +
                                         " instead (only the way out may be one way)");
    }
}

// Works in both directions: each stair tile needs an exit and a partner tile, and each stair exit
// needs a stair tile in the room.
void check_stairs(const Castle& castle, int n, Diagnostics& d)
{
    const CastleRoom& room = castle.room(n);
    // Index 0 stands for 'm' and 1 for 'n', reached as slot - SLOT_STAIR_M, so the two stair slots
    // must be neighbours in that order.
    bool seen[2] = {false, false};
    for (int row = 0; row < ROWS; ++row)
        for (int col = 0; col < COLS; ++col) {
            const char t = room.rows[row][col];
            if (t != 'm' && t != 'n')
                continue;
            const int slot = t == 'm' ? SLOT_STAIR_M : SLOT_STAIR_N;
            // Noted before the target is judged, so a stair with a bad target is not also reported
            // below as an exit without stairs.
            seen[slot - SLOT_STAIR_M] = true;
            const int target = room.exits[slot];
            if (target == 0) {
                d.error(room.row_lines[row], std::string("stairs ") + quoted(t) + " at " + at(row, col) +
                                                 " need a non-zero " + SLOT_NAMES[slot] + " exit");
                continue;
            }
            // Must come before the partner test: stairs leading to their own room would find
            // themselves at the same tile, with an exit back to n, and pass.
            if (target == n || target == castle.record.places.way_out_room) {
                d.error(room.row_lines[row], std::string("stairs ") + quoted(t) + " at " + at(row, col) +
                                                 " lead to room " + std::to_string(target) +
                                                 ", which cannot be a stair's other end");
                continue;
            }
            const CastleRoom& other = castle.room(target);
            const char partner = other.rows[row][col];
            // The partner may be either letter; what counts is that its own slot leads back. For
            // an 'm' in room 20 leading to room 31, room 31 needs at that tile an 'm' with stair-m
            // 20 or an 'n' with stair-n 20.
            const bool back = (partner == 'm' && other.exits[SLOT_STAIR_M] == n) ||
                              (partner == 'n' && other.exits[SLOT_STAIR_N] == n);
            if (!back)
                d.error(room.row_lines[row], std::string("stairs ") + quoted(t) + " at " + at(row, col) +
                                                 " lead to room " + std::to_string(target) +
                                                 ", which needs stairs back to room " + std::to_string(n) +
                                                 " at the same tile, found " + quoted(partner));
        }
    for (int slot : {SLOT_STAIR_M, SLOT_STAIR_N}) {
        // The dark room's stair-m exit is used without stairs, to send out a knight who lacks the
        // Lamp, so a missing 'm' is no error there.
        const bool bounce = n == castle.record.places.dark_room && slot == SLOT_STAIR_M;
        if (room.exits[slot] != 0 && !seen[slot - SLOT_STAIR_M] && !bounce)
            d.error(room.exits_line, std::string("room ") + std::to_string(n) + " has a " + SLOT_NAMES[slot] +
                                         " exit but no " + (slot == SLOT_STAIR_M ? "'m'" : "'n'") + " stairs");
    }
}

}  // namespace

void check_all_rooms_present(const Castle& castle, Diagnostics& d)
{
    // A castle may leave room slots unused; no exit may lead into one (but the way out, which
    // is never shown, needs no room of its own).
    bool any = false;
    // Unused slots are passed over as sources, and only their absence as targets matters. Zero
    // means no exit, so it is ruled out before the target room is looked up.
    for (int n = 1; n <= ROOMS; ++n) {
        const CastleRoom& room = castle.room(n);
        any = any || room.defined;
        if (!room.defined)
            continue;
        for (int slot = 0; slot < SLOTS; ++slot) {
            const int target = room.exits[slot];
            if (target != 0 && !castle.room(target).defined && target != castle.record.places.way_out_room)
                d.error(room.exits_line, std::string("the ") + SLOT_NAMES[slot] + " exit of room " + std::to_string(n) +
                                             " leads to room " + std::to_string(target) +
                                             ", which the castle does not have");
        }
    }
    // With no room there is no header or exits line to point to, so the error goes to the castle's
    // first source position.
    if (!any)
        d.error(castle.first_source, "the castle has no rooms");
}

// The helpers only read the castle and add to the diagnostics, so one run can report faults from
// several of them. They index tiles directly and need complete rows in the rooms they look at.
void check_fixed_places(const Castle& castle, Diagnostics& d)
{
    check_start(castle, d);
    for (Change change : CHANGES)
        check_change(castle, change, d);
    check_dark_room(castle, d);
    check_trap(castle, d);
    check_items(castle, d);
    check_monsters(castle, d);
    check_hidden_border(castle, d);
    check_way_out(castle, d);
    // The window room needs at least one '#', wherever it stands in the grid; the search does not
    // ask whether the knight can reach it.
    if (!has_tile(castle.room(castle.record.places.window_room), '#'))
        d.error(castle.room(castle.record.places.window_room).header,
                room_name(castle.record.places.window_room) +
                    " looks out over the garden from search spots '#', and has none");
}

void check_exits(const Castle& castle, Diagnostics& d)
{
    // The four changes are applied together to one copy, which gives the most open state of the
    // castle before any flood. The flood is left out, as it closes tiles instead of opening them.
    CastleTiles opened = tiles_of(castle);
    for (Change change : CHANGES)
        apply(castle, change, opened);
    for (int n = 1; n <= ROOMS; ++n) {
        if (n == castle.record.places.way_out_room)
            continue;  // never shown: its tiles and exits are never used
        check_edge_exits(castle, opened, n, d);
        // Stairs are checked on the castle's starting tiles, not on the opened copy, so a stair
        // tile must be there from the beginning.
        check_stairs(castle, n, d);
    }
}

}  // namespace castlec
