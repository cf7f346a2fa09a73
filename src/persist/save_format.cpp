// Writing, splitting, checking and applying the saved game's stream.
#include "persist/save_format.h"

#include <array>
#include <cstring>

#include "persist/save_reach.h"
#include "persist/save_standing.h"
#include "state/castle_copy.h"
#include "state/castle_record.h"
#include "state/facing_frames.h"
#include "state/item_table.h"
#include "state/le_bytes.h"
#include "state/monster_table.h"
#include "state/new_game.h"
#include "world/monster_units.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

// Bounds of what play can leave in the file. A box may stand anywhere its 32 pixels stay
// within the stored 25 x 19 grid, and up to 31 pixels beyond the left or top edge, since
// pixels -1..-31 still lie in column or row 0 (an opening in the west or north wall).
constexpr int32_t MAX_BOX_X = (ROOM_COLS - 1) * TILE;
constexpr int32_t MAX_BOX_Y = (ROOM_ROWS - 1) * TILE;
constexpr int32_t MIN_BOX_POS = -(TILE - 1);
constexpr int32_t ALL_ITEMS = (int32_t(1) << ITEM_COUNT) - 1;
constexpr int32_t WEARABLE = item_flag(ITEM_EYE_GLASSES) | item_flag(ITEM_HELMET) | item_flag(ITEM_NECKLACE);

void put_int(std::vector<uint8_t>& out, int32_t v) { put_le32(out, static_cast<uint32_t>(v)); }

// Reads consecutive little-endian integers from the stream.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at;
    int32_t next()
    {
        const uint32_t u = get_le32(bytes.data() + at);
        at += 4;
        return static_cast<int32_t>(u);
    }
};

bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

int bit_count(int32_t bits)
{
    int n = 0;
    for (uint32_t u = static_cast<uint32_t>(bits); u; u &= u - 1)
        ++n;
    return n;
}

// The changes play makes to the castle, each all or nothing: the rows the Scepter and the
// Magic Wand rewrite and the door the Key opens. (The trap's flood comes only as the game
// ends, and an ended game is never saved.)
struct Opening {
    int room, first_row, rows, first_col;
    const char* text[4];  // per row, from first_col on
};
constexpr int OPENINGS = 4;
using Openings = std::array<Opening, OPENINGS>;

// The loaded castle's openings (the dark room's door is two tiles side by side).
Openings castle_openings()
{
    const CastlePlaces& p = castle.places;
    return {{
        {p.gate_room, p.gate_row, 1, 0, {p.gate_opened}},
        {p.wand_room_b, p.wand_b_row, 1, 0, {p.wand_b_opened}},
        {p.wand_room_a,
         p.wand_a_first_row,
         4,
         0,
         {p.wand_a_edge_row, p.wand_a_middle_row, p.wand_a_middle_row, p.wand_a_edge_row}},
        {p.dark_room, p.dark_door_row, 1, p.dark_door_col_a, {"  "}},
    }};
}

// The item that makes each opening, in the order of castle_openings.
constexpr int OPENED_BY[OPENINGS] = {ITEM_SCEPTER, ITEM_MAGIC_WAND, ITEM_MAGIC_WAND, ITEM_KEY};

using Grid = char[ROOM_ROWS][ROOM_COLS];

// A saved tile where play leaves the expected one: that tile, or an item's letter on a floor
// tile (dropped there, or lying where the new game put it).
bool tile_fits(char saved, char expected)
{
    return saved == expected || (expected == TILE_FLOOR && item_of_letter(saved) >= 0);
}

bool opening_fits(const Opening& o, const Grid& saved, const Grid* before)
{
    for (int k = 0; k < o.rows; ++k) {
        const char* text = o.text[k];
        for (int c = 0; text[c] && o.first_col + c < ROOM_COLS; ++c) {
            const int row = o.first_row + k, col = o.first_col + c;
            if (!tile_fits(saved[row][col], before ? (*before)[row][col] : text[c]))
                return false;
        }
    }
    return true;
}

bool in_opening(const Opening& o, int room, int col, int row)
{
    return o.room == room && row >= o.first_row && row < o.first_row + o.rows && col >= o.first_col &&
           col < o.first_col + static_cast<int>(std::strlen(o.text[row - o.first_row]));
}

// What the saved tiles say besides themselves: which openings are open.
struct TileFacts {
    bool open[OPENINGS];
};

bool same_as_table(const SavedItem& it, int i)
{
    const ItemRecord& t = item_table[i];
    return it.col == t.col && it.row == t.row && it.room == t.room;
}

const char* tiles_fault(const SavedGame& s, TileFacts& facts)
{
    const TileAlphabet alphabet = castle_alphabet();
    for (const auto& room : s.tiles)
        for (const auto& row : room)
            for (char c : row)
                if (!alphabet.has(c))
                    return "a tile holds a character that the castle does not";

    static Grid expected[ROOM_COUNT];
    std::memcpy(expected, castle_tiles, sizeof expected);
    // Where the new game put an item's letter, the floor is left once it is picked up.
    for (const ItemRecord& t : item_table)
        if (!item_hidden(t) && in_stored_grid(t.col - 1, t.row - 1))
            expected[t.room - 1][t.row - 1][t.col - 1] = TILE_FLOOR;
    int k = 0;
    for (const Opening& o : castle_openings()) {
        const Grid& saved = s.tiles[o.room - 1];
        Grid& room = expected[o.room - 1];
        facts.open[k] = !opening_fits(o, saved, &room) && opening_fits(o, saved, nullptr);
        if (facts.open[k])
            for (int r = 0; r < o.rows; ++r)
                std::memcpy(&room[o.first_row + r][o.first_col], o.text[r], std::strlen(o.text[r]));
        ++k;
    }
    for (int r = 0; r < ROOM_COUNT; ++r)
        for (int row = 0; row < ROOM_ROWS; ++row)
            for (int col = 0; col < ROOM_COLS; ++col)
                if (!tile_fits(s.tiles[r][row][col], expected[r][row][col]))
                    return "a tile that play does not change";
    return nullptr;
}

const char* player_fault(const SavedGame& s)
{
    // Room 84 ends the game in the pass that reaches it.
    if (!within(s.current_room, 1, ROOM_COUNT) || s.current_room == castle.places.way_out_room)
        return "current_room";
    if (!within(s.player_dir, DIR_UP, DIR_RIGHT))
        return "player_dir";
    if (!within(s.player_frame, 0, 7))
        return "player_frame";
    if (!within(s.player_x, MIN_BOX_POS, MAX_BOX_X) || !within(s.player_y, MIN_BOX_POS, MAX_BOX_Y))
        return "player position";
    if ((s.carried & ~ALL_ITEMS) != 0)
        return "carried";
    if (s.carried_count != bit_count(s.carried) || s.carried_count > MAX_CARRIED)
        return "carried_count";
    if ((s.worn & ~WEARABLE) != 0 || (s.worn & ~s.carried) != 0)
        return "worn";
    // Room 1 counts from the start without its flag; every other room counts with its flag.
    int flags = 0;
    for (int32_t v : s.visited)
        flags += v;
    if (s.rooms_visited != 1 + flags)
        return "rooms_visited";
    if (s.current_room != castle.places.start_room && !s.visited[s.current_room - 1])
        return "the current room is not visited";
    // A game that has ended (killed, or drowned) is never saved.
    if (s.health < 1)
        return "health";
    // The trap springs before the command keys: only a Necklace dropped in this very pass
    // leaves the knight standing in it.
    const SavedItem& necklace = s.items[ITEM_NECKLACE];
    if (s.current_room == castle.places.trap_room && trap_zone_holds(s.player_x) &&
        !(s.worn & item_flag(ITEM_NECKLACE)) &&
        ((s.carried & item_flag(ITEM_NECKLACE)) || necklace.room != castle.places.trap_room))
        return "the knight stands in the sprung trap";
    return nullptr;
}

// Where a monster stands while it stands in its room: in pixels there, in tiles elsewhere
// (world/monster_units.h).
const char* moving_monster_fault(const SavedGame& s, int i)
{
    const SavedMonster& m = s.monsters[i];
    const MonsterRecord& home = monster_table[i];
    const bool here = monster_units(home.room, s.current_room) == MonsterUnits::PIXELS;
    // Struck by the Sword 10 to 19 at a time, from a positive number: down to -18.
    if (!within(m.hit_points, 1 - 19, home.hit_points))
        return "a monster's hit points";
    // No count of blows takes off 1 to 9.
    if (m.hit_points > 0 && within(home.hit_points - m.hit_points, 1, 9))
        return "a monster's hit points";
    const bool dead = m.hit_points <= 0;
    if (m.state != (dead ? MONSTER_DEAD : here ? MONSTER_ACTIVE : MONSTER_INACTIVE))
        return "a monster's state";
    // Steps of 8 pixels from a tile's corner; it follows the knight into a west or north
    // opening, so down to -24.
    const bool fits = here ? within(m.x, MIN_BOX_POS, MAX_BOX_X) && within(m.y, MIN_BOX_POS, MAX_BOX_Y) &&
                                 m.x % 8 == 0 && m.y % 8 == 0
                           : on_tile_grid(m.x, m.y);
    return fits ? nullptr : "a monster's position";
}

// The Vampire and the Fairies stand on their table places, in pixels in their own room and in
// tiles elsewhere, until an item drives them off (drive_off). Saves of older versions kept
// a driven-off one where it stood: in pixels saved elsewhere than its room, or a Fairy dead.
bool standing_fits(const SavedGame& s, int i)
{
    const SavedMonster& m = s.monsters[i];
    const MonsterRecord& home = monster_table[i];
    const bool here = monster_units(home.room, s.current_room) == MonsterUnits::PIXELS;
    return here ? m.x == home.x * TILE && m.y == home.y * TILE && m.state == MONSTER_ACTIVE
                : m.x == home.x && m.y == home.y && m.state == MONSTER_INACTIVE;
}

bool saved_driven_off(const SavedGame& s, int i)
{
    const SavedMonster& m = s.monsters[i];
    const MonsterRecord& home = monster_table[i];
    if (stands_driven_off(m.x, m.y))
        return true;
    const bool in_pixels = m.x == home.x * TILE && m.y == home.y * TILE;
    const bool in_tiles = m.x == home.x && m.y == home.y;
    // Elsewhere than its room a standing monster is kept in tiles, so pixels there are an
    // older save's driven-off one.
    const bool kept_in_tiles = monster_units(home.room, s.current_room) == MonsterUnits::TILES;
    if (i == MONSTER_VAMPIRE)
        return in_pixels && kept_in_tiles && m.state == MONSTER_ACTIVE;
    return m.state == MONSTER_DEAD && (in_pixels || (in_tiles && kept_in_tiles));
}

const char* still_monster_fault(const SavedGame& s, int i)
{
    const SavedMonster& m = s.monsters[i];
    const MonsterRecord& home = monster_table[i];
    if (m.hit_points != home.hit_points)
        return "a monster's hit points";
    // The Vampire keeps the first frame of its facing; the Fairies animate in place.
    if (i == MONSTER_VAMPIRE && m.frame != walk_band_start(m.dir))
        return "a monster's frame";
    if (!saved_driven_off(s, i))
        return standing_fits(s, i) ? nullptr : "a monster's position";
    // The Holy Cross leaves the Vampire as it was, active; the Harp leaves the Fairies dead.
    const int32_t state = i == MONSTER_VAMPIRE ? MONSTER_ACTIVE : MONSTER_DEAD;
    if (m.state != state)
        return "a driven-off monster's state";
    return nullptr;
}

const char* monsters_fault(const SavedGame& s)
{
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const SavedMonster& m = s.monsters[i];
        if (!within(m.state, MONSTER_INACTIVE, MONSTER_DEAD) || !within(m.dir, DIR_UP, DIR_RIGHT) ||
            !in_walk_band(m.dir, m.frame))
            return "a monster's state, frame or facing";
        const char* fault = i < MOVING_MONSTERS ? moving_monster_fault(s, i) : still_monster_fault(s, i);
        if (fault)
            return fault;
        // A monster whose room was never entered is as the new game left it.
        const MonsterRecord& home = monster_table[i];
        const bool pristine = m.x == home.x && m.y == home.y && m.state == home.state && m.frame == home.frame &&
                              m.dir == home.dir && m.hit_points == home.hit_points;
        const bool off = i >= MOVING_MONSTERS && saved_driven_off(s, i);  // the Harp reaches both rooms
        if (!s.visited[home.room - 1] && home.room != s.current_room && !pristine && !off)
            return "a monster of a room never entered";
    }
    // The Harp sends both Fairies off at once.
    if (saved_driven_off(s, MONSTER_FAIRY_A) != saved_driven_off(s, MONSTER_FAIRY_B))
        return "one Fairy gone and one standing";
    return nullptr;
}

struct Place {
    int col, row;
};

// An item's place as its record gives it: counted from 1 as the item table has it (while it
// is where the new game put it), or from 0 as a drop records it (which may give the same
// numbers). Up to two tiles; false for a place outside the grid.
int item_places(const SavedItem& it, int i, Place places[2])
{
    int n = 0;
    if (in_stored_grid(it.col, it.row))
        places[n++] = {it.col, it.row};
    if (same_as_table(it, i) && in_stored_grid(it.col - 1, it.row - 1))
        places[n++] = {it.col - 1, it.row - 1};
    return n;
}

const char* items_fault(const SavedGame& s, const TileFacts& facts)
{
    // Where each letter shows: an item lies in one tile at most.
    int shown[ITEM_COUNT] = {};
    int shown_room[ITEM_COUNT] = {}, shown_col[ITEM_COUNT] = {}, shown_row[ITEM_COUNT] = {};
    for (int r = 0; r < ROOM_COUNT; ++r)
        for (int row = 0; row < ROOM_ROWS; ++row)
            for (int col = 0; col < ROOM_COLS; ++col) {
                const int i = item_of_letter(s.tiles[r][row][col]);
                if (i < 0)
                    continue;
                if (++shown[i] > 1)
                    return "an item's letter in two tiles";
                shown_room[i] = r + 1;
                shown_col[i] = col;
                shown_row[i] = row;
            }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const SavedItem& it = s.items[i];
        const bool carried = (s.carried & item_flag(i)) != 0;
        // Where play leaves a record: the table's, or a drop's (in the grid of a room short of
        // the way out).
        const bool dropped =
            within(it.room, 1, ROOM_COUNT) && it.room != castle.places.way_out_room && in_stored_grid(it.col, it.row);
        if (!same_as_table(it, i) && !dropped)
            return "an item's room or place";
        if (carried || it.room > HIDDEN_ROOM_BASE) {
            if (shown[i])
                return "a carried or hidden item's letter";
            continue;
        }
        // It lies in its room: its letter at its place, or lost under a row rewritten over it.
        Place places[2];
        const int n = item_places(it, i, places);
        bool found = false, lost = false;
        const Openings openings = castle_openings();
        for (int p = 0; p < n; ++p) {
            found = found || (shown[i] && shown_room[i] == it.room && shown_col[i] == places[p].col &&
                              shown_row[i] == places[p].row);
            for (size_t k = 0; k < OPENINGS; ++k)
                lost = lost || (facts.open[k] && in_opening(openings[k], it.room, places[p].col, places[p].row));
        }
        if (!found && !(lost && !shown[i]))
            return "an item's letter away from its place";
    }
    return nullptr;
}

// The rooms visited and the items taken or moved lie within what the ways the save shows open
// reach from the start.
// Only a castle whose walk leads out with every way open (as the castle's compiler demands)
// is held to its walk: a castle of other rooms is no castle the walk speaks for.
const char* reach_fault(const SavedGame& s, const TileFacts& facts)
{
    if (!save_reach(15, 7).escaped)
        return nullptr;
    // The openings in the order of castle_openings, as the walk counts them.
    constexpr int CHANGE_OF[OPENINGS] = {1, 4, 2, 8};  // gate, second wand room, first wand room, dark door
    int changes = 0;
    for (int k = 0; k < OPENINGS; ++k)
        changes |= facts.open[k] ? CHANGE_OF[k] : 0;
    int gone = 0;
    const int gates[3] = {MONSTER_VAMPIRE, MONSTER_FAIRY_A, MONSTER_FAIRY_B};
    for (int k = 0; k < 3; ++k)
        gone |= saved_driven_off(s, gates[k]) ? 1 << k : 0;
    const SaveReach& reach = save_reach(changes, gone);
    for (int n = 1; n <= ROOM_COUNT && n <= SAVED_VISITED_ROOMS; ++n)
        if (s.visited[n - 1] && !reach.rooms[n] && n != castle.places.way_out_room)
            return "a room visited that the ways open cannot reach";
    if (s.current_room != castle.places.way_out_room && !reach.rooms[s.current_room])
        return "a room that the ways open cannot reach";
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const bool taken = (s.carried & item_flag(i)) || !same_as_table(s.items[i], i);
        if (taken && !(reach.items & item_flag(i)))
            return "an item taken from a place the ways open cannot reach";
    }
    // What opened a way was within reach: the item that opens it. Not so for the Vampire and
    // the Fairies: one driven off stays off through a load of a game saved before its item was
    // taken (apply_saved_game), even one where the item lies beyond ways shut then.
    for (int k = 0; k < OPENINGS; ++k)
        if (facts.open[k] && !(reach.items & item_flag(OPENED_BY[k])))
            return "a way opened without its item within reach";
    return nullptr;
}

// Not carried, and lying on the tile where the new game put it (or still hidden, never found):
// an item never picked up. A drop records the tile counted from 0, so an item put back on its
// own tile has a record other than the table's.
bool item_never_taken(const SavedGame& s, int i)
{
    const SavedItem& it = s.items[i];
    if ((s.carried & item_flag(i)) || !same_as_table(it, i))
        return false;
    return item_hidden(item_table[i]) || (in_stored_grid(it.col - 1, it.row - 1) &&
                                          item_of_letter(s.tiles[it.room - 1][it.row - 1][it.col - 1]) == i);
}

// Picked up at some time: carried, dropped elsewhere (a record of its own, or its letter on the
// tile that a drop's record of the table's numbers names). One lost under a row rewritten over
// it is neither this nor never taken.
bool item_once_taken(const SavedGame& s, int i)
{
    const SavedItem& it = s.items[i];
    if ((s.carried & item_flag(i)) || !same_as_table(it, i))
        return true;
    return !item_hidden(item_table[i]) && in_stored_grid(it.col, it.row) &&
           item_of_letter(s.tiles[it.room - 1][it.row][it.col]) == i;
}

bool room_entered(const SavedGame& s, int n)
{
    return n == castle.places.start_room || n == s.current_room ||
           (within(n, 1, SAVED_VISITED_ROOMS) && s.visited[n - 1] != 0);
}

// What only the knight's hands do: an item is taken in the room he stands in, the gate, the
// Wand's rows and the dark room's door open only with their items carried, a monster is hurt
// only by the Sword. Each of these is told by what the file itself holds (a load puts back
// the tiles, the items, the flags and the monsters' hit points all together).
const char* taken_fault(const SavedGame& s, const TileFacts& facts)
{
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& t = item_table[i];
        if (item_once_taken(s, i) && !room_entered(s, item_hidden(t) ? hiding_room(t) : t.room))
            return "an item taken from a room never entered";
    }
    for (int k = 0; k < OPENINGS; ++k)
        if (facts.open[k] && item_never_taken(s, OPENED_BY[k]))
            return "a way opened with its item never taken";
    // Not so the Vampire and the Fairies: one driven off stays off through a load of a game
    // saved before the Holy Cross or the Harp was taken (apply_saved_game), which puts the item
    // back where the new game put it.

    // Only the Sword hurts a monster.
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (s.monsters[i].hit_points < monster_table[i].hit_points && item_never_taken(s, ITEM_SWORD))
            return "a monster hurt with the Sword never taken";
    return nullptr;
}

}  // namespace

std::vector<uint8_t> saved_game_stream()
{
    std::vector<uint8_t> out;
    out.reserve(SAVE_STREAM_BYTES);
    for (const Room& room : game.rooms)
        for (const auto& row : room.tiles)
            out.insert(out.end(), row, row + ROOM_COLS);
    for (const MonsterRecord& m : game.monsters)
        for (int32_t v : {m.x, m.y, m.state, m.frame, m.dir, m.hit_points})
            put_int(out, v);
    for (const ItemRecord& it : game.items)
        for (int32_t v : {it.col, it.row, it.room})
            put_int(out, v);
    for (int32_t v : {game.player_dir, game.player_frame, game.health, game.carried, game.carried_count,
                      game.current_room, game.worn, game.player_x, game.player_y, game.rooms_visited})
        put_int(out, v);
    for (int r = 0; r < SAVED_VISITED_ROOMS; ++r)
        put_int(out, game.rooms[r].visited);
    return out;
}

bool parse_saved_game(const std::vector<uint8_t>& stream, SavedGame& s)
{
    if (stream.size() != SAVE_STREAM_BYTES)
        return false;
    std::memcpy(s.tiles, stream.data() + SAVE_TILES_AT, sizeof s.tiles);
    Reader in{stream, SAVE_MONSTERS_AT};
    for (SavedMonster& m : s.monsters)
        for (int32_t* v : {&m.x, &m.y, &m.state, &m.frame, &m.dir, &m.hit_points})
            *v = in.next();
    for (SavedItem& it : s.items)
        for (int32_t* v : {&it.col, &it.row, &it.room})
            *v = in.next();
    for (int32_t* v : {&s.player_dir, &s.player_frame, &s.health, &s.carried, &s.carried_count, &s.current_room,
                       &s.worn, &s.player_x, &s.player_y, &s.rooms_visited})
        *v = in.next();
    for (int32_t& v : s.visited)
        v = in.next();
    return true;
}

const char* saved_game_fault(const SavedGame& s)
{
    for (int r = 0; r < SAVED_VISITED_ROOMS; ++r)
        if (!within(s.visited[r], 0, 1))
            return "a visited flag";
    TileFacts facts;
    const char* fault = tiles_fault(s, facts);
    if (!fault)
        fault = player_fault(s);
    if (!fault)
        fault = monsters_fault(s);
    if (!fault)
        fault = items_fault(s, facts);
    if (!fault)
        fault = standing_fault(s);
    if (!fault)
        fault = reach_fault(s, facts);
    if (!fault)
        fault = taken_fault(s, facts);
    return fault;
}

void apply_saved_game(const SavedGame& s)
{
    for (int r = 0; r < ROOM_COUNT; ++r)
        for (int row = 0; row < ROOM_ROWS; ++row)
            std::memcpy(game.rooms[r].tiles[row], s.tiles[r][row], ROOM_COLS);
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        MonsterRecord& m = game.monsters[i];
        const SavedMonster& v = s.monsters[i];
        const bool off = i >= MOVING_MONSTERS && saved_driven_off(s, i);
        // One driven off in the running game stays off, as it is, whatever the file says.
        if (m.room == DRIVEN_OFF && !off)
            continue;
        m.room = monster_table[i].room;
        m.x = v.x;
        m.y = v.y;
        m.state = v.state;
        m.frame = v.frame;
        m.dir = v.dir;
        m.hit_points = v.hit_points;
        if (off)
            drive_off(m);  // a save of an older version kept the place it had
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        game.items[i].col = s.items[i].col;
        game.items[i].row = s.items[i].row;
        game.items[i].room = s.items[i].room;
    }
    game.player_dir = s.player_dir;
    game.player_frame = s.player_frame;
    game.health = s.health;
    game.carried = s.carried;
    game.carried_count = s.carried_count;
    game.current_room = s.current_room;
    game.worn = s.worn;
    game.player_x = s.player_x;
    game.player_y = s.player_y;
    game.rooms_visited = s.rooms_visited;
    for (int r = 0; r < SAVED_VISITED_ROOMS; ++r)
        game.rooms[r].visited = s.visited[r];
}
