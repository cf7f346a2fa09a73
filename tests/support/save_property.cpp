// The invariants of play and the saved game's round trip.
#include "support/save_property.h"

#include <cstring>
#include <vector>

#include "display/resources.h"
#include "persist/save_format.h"
#include "state/item_table.h"
#include "state/monster_table.h"

namespace {

// Each step clears the lowest set bit, so the loop runs once per bit: 0x5 goes to 0x4, then 0,
// giving 2. The unsigned copy keeps u - 1 well defined when the top bit is set.
int bits(int32_t v)
{
    int n = 0;
    for (uint32_t u = static_cast<uint32_t>(v); u; u &= u - 1)
        ++n;
    return n;
}

// The driven-off case has to come first, because the home room check after it would refuse such a
// monster. An empty string means no fault.
std::string monster_fault(int i)
{
    const MonsterRecord& m = game.monsters[i];
    const MonsterRecord& home = monster_table[i];
    const std::string who = "monster " + std::to_string(i) + " (" + m.name + ")";
    if (m.room == DRIVEN_OFF)
        return i >= MOVING_MONSTERS && stands_driven_off(m.x, m.y) ? "" : who + " driven off unlike an item does";
    if (m.room != home.room)
        return who + " in room " + std::to_string(m.room);
    // Only the moving monsters have their state held against their hit points; zero or less must
    // go with dead, and anything above with not dead.
    if (i < MOVING_MONSTERS && (m.state == MONSTER_DEAD) != (m.hit_points <= 0))
        return who + " dead or alive against its hit points";
    if (m.room == game.current_room) {
        // These are pixels, and a monster may overhang the left or top edge by all but one pixel:
        // with 32-pixel tiles and 25 columns, x runs from -31 to 768.
        if (m.x < -(TILE - 1) || m.x > (ROOM_COLS - 1) * TILE || m.y < -(TILE - 1) || m.y > (ROOM_ROWS - 1) * TILE)
            return who + " stands outside its room";
    } else if (m.x < 0 || m.x >= ROOM_COLS || m.y < 0 || m.y >= ROOM_ROWS) {
        return who + " not in tiles outside its room";
    }
    return "";
}

}  // namespace

std::string game_invariant_fault()
{
    if (game.carried_count != bits(game.carried) || game.carried_count > MAX_CARRIED)
        return "carried_count " + std::to_string(game.carried_count) + " with carried " + std::to_string(game.carried);
    if ((game.worn & ~game.carried) != 0)
        return "worn outside carried";
    if (game.current_room < 1 || game.current_room > ROOM_COUNT)
        return "current_room " + std::to_string(game.current_room);
    // Letters are tallied per item over the whole castle, and again only where the room is the one
    // the item's record names.
    int letters[ITEM_COUNT] = {}, letters_in_room[ITEM_COUNT] = {};
    for (int r = 0; r < ROOM_COUNT; ++r)
        for (const auto& row : game.rooms[r].tiles)
            for (int c = 0; c < ROOM_COLS; ++c) {
                const int i = item_of_letter(row[c]);
                if (i < 0)
                    continue;
                ++letters[i];
                letters_in_room[i] += game.items[i].room == r + 1;
            }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = game.items[i];
        const bool lies = !(game.carried & it.flag) && !item_hidden(it);
        if (lies && (it.room < 1 || it.room > ROOM_COUNT))
            return std::string(it.name) + " lies in room " + std::to_string(it.room);
        // A lying item needs both tallies at 1, any other both at 0. A letter in the wrong room
        // gives 1 and 0, and fails on the second comparison.
        if (letters[i] != (lies ? 1 : 0) || letters_in_room[i] != letters[i])
            return std::string(it.name) + " shows in " + std::to_string(letters[i]) + " tiles, " +
                   std::to_string(letters_in_room[i]) + " of them in its room";
    }
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const std::string fault = monster_fault(i);
        if (!fault.empty())
            return fault;
    }
    if ((game.monsters[MONSTER_FAIRY_A].room == DRIVEN_OFF) != (game.monsters[MONSTER_FAIRY_B].room == DRIVEN_OFF))
        return "one Fairy driven off and one not";
    int visited = 0;
    for (const Room& room : game.rooms)
        visited += room.visited;
    // The count runs one ahead of the flags: with three set it must be 4.
    if (game.rooms_visited != 1 + visited)
        return "rooms_visited " + std::to_string(game.rooms_visited) + " with " + std::to_string(visited) + " flags";
    return "";
}

std::string save_round_trip_fault(const GameState& fresh)
{
    static GameState now;
    static SavedGame saved;
    // The returns before game is overwritten need no restoring; from there on every path must
    // reach the final copy back, so faults are collected instead of returned.
    now = game;
    const std::vector<uint8_t> stream = saved_game_stream();
    if (!parse_saved_game(stream, saved))
        return "the stream has the wrong length";
    if (const char* fault = saved_game_fault(saved))
        return std::string("the load check refuses the running game: ") + fault;
    game = fresh;
    // The copy from fresh also replaced these pointers, so the running game's own are put back
    // before the load.
    game.datafile = now.datafile;
    game.back_buffer = now.back_buffer;
    game.game_font = now.game_font;
    apply_saved_game(saved);
    std::string fault;
    if (saved_game_stream() != stream)
        fault = "loaded into a new game, it does not save back as it was";
    // Compared on the records themselves, so a difference the stream does not show is still
    // caught.
    for (int i = 0; fault.empty() && i < MONSTER_COUNT; ++i)
        if (game.monsters[i].room != now.monsters[i].room)
            fault = "loaded into a new game, monster " + std::to_string(i) + " is in another room";
    if (fault.empty()) {
        const std::string broken = game_invariant_fault();
        if (!broken.empty())
            fault = "after the load: " + broken;
    }
    game = now;
    return fault;
}
