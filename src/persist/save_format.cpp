// Writing, splitting, checking and applying the saved game's stream.
#include "persist/save_format.h"

#include <cstring>

#include "state/monster_table.h"
#include "state/item_table.h"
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
// Room 1 counts from the start without its flag, so every room can add one: 1 + 84.
constexpr int32_t MAX_ROOMS_VISITED = 1 + ROOM_COUNT;

void put_int(std::vector<uint8_t>& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Reads consecutive little-endian integers from the stream.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at;
    int32_t next()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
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

const char* tiles_fault(const SavedGame& s, const DATAFILE* data, TilePictureCheck has_picture)
{
    bool allowed[256];
    for (int c = 0; c < 256; ++c)
        allowed[c] = castle_tile_char(static_cast<char>(c)) && has_picture(data, static_cast<char>(c));
    for (const auto& room : s.tiles)
        for (const auto& row : room)
            for (char c : row)
                if (!allowed[static_cast<unsigned char>(c)])
                    return "a tile holds a character that is not drawn";
    return nullptr;
}

const char* player_fault(const SavedGame& s)
{
    if (!within(s.current_room, 1, ROOM_COUNT))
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
    if (!within(s.rooms_visited, 1, MAX_ROOMS_VISITED))
        return "rooms_visited";
    // A game that has ended (killed, or drowned) is never saved.
    if (s.health < 1)
        return "health";
    if (s.current_room == TRAP_ROOM && trap_zone_holds(s.player_x) && !(s.worn & item_flag(ITEM_NECKLACE)))
        return "the knight stands in the sprung trap";
    return nullptr;
}

// A monster's units follow its room: pixels in the saved current room, tiles elsewhere. A
// moving monster in pixels stands where a box may: it follows the knight into a west or
// north opening, so down to -31 as he does. The Vampire and the Fairies never move: they
// stand on their table places, in tiles, or in pixels in their own room, or in pixels
// anywhere once driven off (they keep the units they had, and their rooms are not stored).
const char* monsters_fault(const SavedGame& s)
{
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const SavedMonster& m = s.monsters[i];
        if (!within(m.state, MONSTER_INACTIVE, MONSTER_DEAD) || !within(m.frame, 0, 7) ||
            !within(m.dir, DIR_UP, DIR_RIGHT))
            return "a monster's state, frame or facing";
        const MonsterRecord& home = monster_table[i];
        if (i >= MOVING_MONSTERS) {
            const bool here = home.room == s.current_room;
            const bool in_pixels = m.x == home.x * TILE && m.y == home.y * TILE;
            const bool in_tiles = m.x == home.x && m.y == home.y;
            if (!(in_pixels || (in_tiles && !here)))
                return "a monster's position";
            continue;
        }
        const bool here = game.monsters[i].room == s.current_room;  // a moving one never leaves it
        const bool fits = here ? within(m.x, MIN_BOX_POS, MAX_BOX_X) && within(m.y, MIN_BOX_POS, MAX_BOX_Y)
                               : within(m.x, 0, ROOM_COLS - 1) && within(m.y, 0, ROOM_ROWS - 1);
        if (!fits)
            return "a monster's position";
    }
    return nullptr;
}

const char* items_fault(const SavedGame& s)
{
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const SavedItem& it = s.items[i];
        const bool lies = within(it.room, 1, ROOM_COUNT);
        if (!lies && !within(it.room, HIDDEN_ROOM_BASE + 1, HIDDEN_ROOM_BASE + ROOM_COUNT))
            return "an item's room";
        if (lies && !(s.carried & item_flag(i)) &&
            (!within(it.col, 0, ROOM_COLS - 1) || !within(it.row, 0, ROOM_ROWS - 1)))
            return "an item's place";
    }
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

const char* saved_game_fault(const SavedGame& s, const DATAFILE* data, TilePictureCheck has_picture)
{
    const char* fault = tiles_fault(s, data, has_picture);
    if (!fault)
        fault = player_fault(s);
    if (!fault)
        fault = monsters_fault(s);
    if (!fault)
        fault = items_fault(s);
    for (int r = 0; !fault && r < SAVED_VISITED_ROOMS; ++r)
        if (!within(s.visited[r], 0, 1))
            fault = "a visited flag";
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
        // A monster that never moves, in pixels outside its own room, had been driven off:
        // so it stays in a later run too. Otherwise the running game's room stays.
        const MonsterRecord& home = monster_table[i];
        if (i >= MOVING_MONSTERS && home.room != s.current_room && !(v.x == home.x && v.y == home.y))
            m.room = -1;
        m.x = v.x;
        m.y = v.y;
        m.state = v.state;
        m.frame = v.frame;
        m.dir = v.dir;
        m.hit_points = v.hit_points;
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
