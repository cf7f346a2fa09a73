// Targeted edits of real saves: saves taken along both shipped castles' won games, each edited
// in exactly one way that play cannot reach (a room visited beyond the ways open, an item taken
// from a room never entered, a way opened with its item never taken, hit points no count of
// blows leaves, the knight or a monster where neither can stand), and, beside them, edits of
// the same fields that play does reach. The load check refuses every one of the first and none
// of the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "castle/castle_walks.h"
#include "persist/pack_stream.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "player/autoplayer.h"
#include "state/castle_copy.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/le_bytes.h"
#include "state/monster_table.h"
#include "support/headless.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

enum EditKind {
    ROOM_BEYOND,              // a room the ways open at the save cannot reach, marked visited
    ITEM_CARRIED_UNENTERED,   // an item of a room never entered, carried
    ITEM_MOVED_UNENTERED,     // the same, lying in the room the knight stands in
    OPENED_ITEM_BEYOND,       // a row or door opened whose item lies beyond the ways open, it too
    OPENED_ITEM_UNTAKEN,      // a row or door opened whose item lies within reach, never taken
    HIT_POINTS_NO_BLOWS,      // hit points no count of blows of 10 to 19 leaves
    KNIGHT_IN_WALL,           // the knight on a tile that stops him
    KNIGHT_OFF_ROOM,          // the knight beyond the room's grid
    KNIGHT_IN_POCKET,         // the knight on floor that no way into the room leads to
    MONSTER_IN_WALL,          // a monster on a tile that stops it
    MONSTER_OFF_ROOM,         // a monster beyond its room's grid
    MONSTER_IN_POCKET,        // a monster on floor its own place does not lead to
    ROOM_WITHIN,              // and what play reaches: a room within reach marked visited,
    DRIVEN_OFF_ITEM_UNTAKEN,  // a creature driven off, its item never taken, within reach or not
                              // (one stays off through a load of a game saved before),
    HIT_POINTS_BY_BLOWS,      // hit points some count of blows leaves (the Sword taken),
    KNIGHT_ON_FLOOR,          // the knight on floor the walk reaches,
    MONSTER_ON_FLOOR,         // a monster on floor its place leads to
    EDIT_KINDS
};
constexpr int FIRST_REACHED_KIND = ROOM_WITHIN;

const char* const EDIT_KIND_NAMES[EDIT_KINDS] = {
    "room beyond the ways open",
    "item of a room never entered, carried",
    "item of a room never entered, moved",
    "row or door opened, item beyond reach",
    "row or door opened, item never taken",
    "hit points no blows leave",
    "knight in a wall",
    "knight off the room",
    "knight in a pocket",
    "monster in a wall",
    "monster off the room",
    "monster in a pocket",
    "(play) room within reach",
    "(play) driven off, item untaken",
    "(play) hit points blows leave",
    "(play) knight on reached floor",
    "(play) monster on its floor",
};

struct EditTally {
    int edits = 0, refused = 0;
    std::string first_wrong;       // the first edit judged against its kind
    std::vector<uint8_t> example;  // the stream of its first edit
};

// The stream of a saved game, laid out as persist/save_format.h says.
std::vector<uint8_t> stream_of(const SavedGame& s)
{
    std::vector<uint8_t> out(&s.tiles[0][0][0], &s.tiles[0][0][0] + sizeof s.tiles);
    for (const SavedMonster& m : s.monsters)
        for (int32_t v : {m.x, m.y, m.state, m.frame, m.dir, m.hit_points})
            put_le32(out, static_cast<uint32_t>(v));
    for (const SavedItem& it : s.items)
        for (int32_t v : {it.col, it.row, it.room})
            put_le32(out, static_cast<uint32_t>(v));
    for (int32_t v : {s.player_dir, s.player_frame, s.health, s.carried, s.carried_count, s.current_room, s.worn,
                      s.player_x, s.player_y, s.rooms_visited})
        put_le32(out, static_cast<uint32_t>(v));
    for (int32_t v : s.visited)
        put_le32(out, static_cast<uint32_t>(v));
    return out;
}

constexpr int EARLY_PASSES = 600;

struct EditRun {
    int every = 100;  // a save every this many passes
    int passes = 0;
    std::vector<std::vector<uint8_t>> streams;
    std::vector<int> at_pass;
    std::vector<int> opened;  // the ways the running game had opened: CHANGE_* bits
    std::vector<int> gone;    // bit 0 the Vampire, bit 1 the Fairies driven off
    EditTally tally[EDIT_KINDS];
} edit_run;

int live_openings()
{
    const CastlePlaces& p = castle.places;
    const auto row_is = [](int room, int row, const char* text) {
        return std::strncmp(game.rooms[room - 1].tiles[row], text, std::strlen(text)) == 0;
    };
    int bits = 0;
    bits |= row_is(p.gate_room, p.gate_row, p.gate_opened) ? castlec::CHANGE_GATE : 0;
    bits |= row_is(p.wand_room_a, p.wand_a_first_row + 1, p.wand_a_middle_row) ? castlec::CHANGE_WAND_A : 0;
    bits |= row_is(p.wand_room_b, p.wand_b_row, p.wand_b_opened) ? castlec::CHANGE_WAND_B : 0;
    const Room& dark = game.rooms[p.dark_room - 1];
    bits |= dark.tiles[p.dark_door_row][p.dark_door_col_a] != TILE_DOOR ? castlec::CHANGE_DARK_DOOR : 0;
    return bits;
}

void keep_edit_save()
{
    // Every tenth pass early on, while the first rooms are entered without the Sword.
    const int every = ++edit_run.passes <= EARLY_PASSES ? 10 : edit_run.every;
    if (edit_run.passes % every != 0 || game_has_ended())
        return;
    edit_run.streams.push_back(saved_game_stream());
    edit_run.at_pass.push_back(edit_run.passes);
    edit_run.opened.push_back(live_openings());
    edit_run.gone.push_back((game.monsters[MONSTER_VAMPIRE].room == DRIVEN_OFF ? 1 : 0) |
                            (game.monsters[MONSTER_FAIRY_A].room == DRIVEN_OFF ? 2 : 0));
}

// The castle's walk with only these ways opened and these creatures gone (the item of one that
// stands withheld), as the compiler walks it.
castlec::WalkResult edit_walk(int opened, int gone)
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
    if (gone & 1)
        c.record.monsters[MONSTER_VAMPIRE].room = 0;
    else
        withheld |= item_flag(ITEM_HOLY_CROSS);
    if (gone & 2)
        c.record.monsters[MONSTER_FAIRY_A].room = c.record.monsters[MONSTER_FAIRY_B].room = 0;
    else
        withheld |= item_flag(ITEM_HARP);
    castlec::Diagnostics ignored;
    return castlec::walk_castle(c, castlec::WalkRules{opened, withheld}, ignored);
}

bool walk_sees(const castlec::WalkResult& w, int room, int row, int col)
{
    return w.seen_tiles[((room - 1) * castlec::ROWS + row) * castlec::COLS + col];
}

// Rooms play can have entered at the save's ways: the walk's, and the dark room with the room
// it sends a knight without the Lamp back to, once a reached room leads in.
std::vector<bool> rooms_enterable(const castlec::WalkResult& w)
{
    std::vector<bool> rooms = w.reached;
    const int dark = castle.places.dark_room;
    for (int n = 1; n <= ROOM_COUNT; ++n)
        for (int s = 0; s < EXIT_SLOTS; ++s)
            if (w.reached[n] && game.rooms[n - 1].exits[s] == dark) {
                rooms[dark] = true;
                const int back = game.rooms[dark - 1].exits[EXIT_STAIR_M];
                if (back >= 1 && back <= ROOM_COUNT)
                    rooms[back] = true;
            }
    return rooms;
}

bool stands_on(char c) { return tile_passes(c) || item_of_letter(c) >= 0; }

// The tiles of a room's saved grid joined to the seeds over tiles a body may stand on.
using TileSet = std::vector<bool>;  // row * ROOM_COLS + col
TileSet joined_tiles(const char (&grid)[ROOM_ROWS][ROOM_COLS], TileSet seeds)
{
    std::vector<int> todo;
    for (int t = 0; t < ROOM_ROWS * ROOM_COLS; ++t)
        if (seeds[t] && stands_on(grid[t / ROOM_COLS][t % ROOM_COLS]))
            todo.push_back(t);
        else
            seeds[t] = false;
    while (!todo.empty()) {
        const int t = todo.back();
        todo.pop_back();
        const int row = t / ROOM_COLS, col = t % ROOM_COLS;
        const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= ROOM_ROWS || n[1] < 0 || n[1] >= ROOM_COLS)
                continue;
            const int u = n[0] * ROOM_COLS + n[1];
            if (!seeds[u] && stands_on(grid[n[0]][n[1]])) {
                seeds[u] = true;
                todo.push_back(u);
            }
        }
    }
    return seeds;
}

bool room_entered(const SavedGame& s, int n)
{
    return n == castle.places.start_room || n == s.current_room || (n <= SAVED_VISITED_ROOMS && s.visited[n - 1]);
}

// Not carried, and lying where the new game put it (or still hidden): never picked up.
bool never_taken(const SavedGame& s, int i)
{
    const ItemRecord& t = castle.items[i];
    const SavedItem& it = s.items[i];
    if ((s.carried & item_flag(i)) || it.col != t.col || it.row != t.row || it.room != t.room)
        return false;
    return item_hidden(t) || s.tiles[t.room - 1][t.row - 1][t.col - 1] == static_cast<char>('A' + t.sprite);
}

void judge(EditKind kind, const SavedGame& s, const std::string& what)
{
    EditTally& t = edit_run.tally[kind];
    if (t.edits++ == 0)
        t.example = stream_of(s);
    const char* fault = saved_game_fault(s);
    t.refused += fault != nullptr;
    const bool wrong = kind < FIRST_REACHED_KIND ? fault == nullptr : fault != nullptr;
    if (wrong && t.first_wrong.empty())
        t.first_wrong = what + (fault ? std::string(": ") + fault : std::string(": loaded"));
}

SavedGame edited;  // 40 kB: kept off the stack

void edit_room_flags(const SavedGame& base, const std::vector<bool>& enterable, const std::string& at)
{
    for (int n = 1; n <= SAVED_VISITED_ROOMS; ++n) {
        if (base.visited[n - 1] || n == castle.places.start_room || n == castle.places.way_out_room)
            continue;
        edited = base;
        edited.visited[n - 1] = 1;
        ++edited.rooms_visited;
        judge(enterable[n] ? ROOM_WITHIN : ROOM_BEYOND, edited, at + ", room " + std::to_string(n) + " visited");
    }
}

// A floor tile of the current room clear of the knight's box, for an item moved there.
bool free_floor(const SavedGame& s, int& col, int& row)
{
    const BoxTiles knight = box_tiles(s.player_x, s.player_y);
    for (row = 1; row < PLAYFIELD_ROWS - 1; ++row)
        for (col = 1; col < PLAYFIELD_COLS - 1; ++col)
            if (s.tiles[s.current_room - 1][row][col] == TILE_FLOOR && !box_covers(knight, col, row))
                return true;
    return false;
}

void edit_items(const SavedGame& base, const std::string& at)
{
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& t = castle.items[i];
        const int home = item_hidden(t) ? hiding_room(t) : t.room;
        if (!never_taken(base, i) || room_entered(base, home))
            continue;
        const std::string what = at + ", " + t.name + " of room " + std::to_string(home);
        if (base.carried_count < MAX_CARRIED) {
            edited = base;
            if (!item_hidden(t))
                edited.tiles[t.room - 1][t.row - 1][t.col - 1] = TILE_FLOOR;
            edited.carried |= item_flag(i);
            ++edited.carried_count;
            judge(ITEM_CARRIED_UNENTERED, edited, what + " carried");
        }
        int col = 0, row = 0;
        if (free_floor(base, col, row)) {
            edited = base;
            if (!item_hidden(t))
                edited.tiles[t.room - 1][t.row - 1][t.col - 1] = TILE_FLOOR;
            edited.tiles[base.current_room - 1][row][col] = static_cast<char>('A' + t.sprite);
            edited.items[i] = {col, row, base.current_room};
            judge(ITEM_MOVED_UNENTERED, edited, what + " moved");
        }
    }
}

void write_text(SavedGame& s, int room, int row, const char* text)
{
    std::memcpy(s.tiles[room - 1][row], text, std::min<std::size_t>(std::strlen(text), ROOM_COLS));
}

// Whether the walk reaches the item's place (a hidden one's: a search spot of its room).
bool item_place_seen(const castlec::WalkResult& w, int i)
{
    const ItemRecord& t = castle.items[i];
    if (!item_hidden(t))
        return walk_sees(w, t.room, t.row - 1, t.col - 1);
    for (int row = 0; row < ROOM_ROWS; ++row)
        for (int col = 0; col < ROOM_COLS; ++col)
            if (walk_sees(w, hiding_room(t), row, col) &&
                castle_tiles[hiding_room(t) - 1][row][col] == TILE_SEARCH_SPOT)
                return true;
    return false;
}

void edit_openings(const SavedGame& base, int opened, int gone, const std::string& at)
{
    const CastlePlaces& p = castle.places;
    struct Way {
        const char* name;
        bool open;
        int item;
    };
    const Way ways[6] = {
        {"the gate", (opened & castlec::CHANGE_GATE) != 0, ITEM_SCEPTER},
        {"the first wand room", (opened & castlec::CHANGE_WAND_A) != 0, ITEM_MAGIC_WAND},
        {"the second wand room", (opened & castlec::CHANGE_WAND_B) != 0, ITEM_MAGIC_WAND},
        {"the dark room's door", (opened & castlec::CHANGE_DARK_DOOR) != 0, ITEM_KEY},
        {"the Vampire", (gone & 1) != 0, ITEM_HOLY_CROSS},
        {"the Fairies", (gone & 2) != 0, ITEM_HARP},
    };
    const int change_of[6] = {
        castlec::CHANGE_GATE, castlec::CHANGE_WAND_A, castlec::CHANGE_WAND_B, castlec::CHANGE_DARK_DOOR, 0, 0};
    for (int k = 0; k < 6; ++k) {
        if (ways[k].open || !never_taken(base, ways[k].item))
            continue;
        // The ways the edit shows open, this one with them.
        const castlec::WalkResult w = edit_walk(opened | change_of[k], gone | (k == 4 ? 1 : k == 5 ? 2 : 0));
        edited = base;
        switch (k) {
        case 0: write_text(edited, p.gate_room, p.gate_row, p.gate_opened); break;
        case 1:
            write_text(edited, p.wand_room_a, p.wand_a_first_row, p.wand_a_edge_row);
            write_text(edited, p.wand_room_a, p.wand_a_first_row + 1, p.wand_a_middle_row);
            write_text(edited, p.wand_room_a, p.wand_a_first_row + 2, p.wand_a_middle_row);
            write_text(edited, p.wand_room_a, p.wand_a_first_row + 3, p.wand_a_edge_row);
            break;
        case 2: write_text(edited, p.wand_room_b, p.wand_b_row, p.wand_b_opened); break;
        case 3:
            for (int col : {p.dark_door_col_a, p.dark_door_col_b})
                edited.tiles[p.dark_room - 1][p.dark_door_row][col] = TILE_FLOOR;
            break;
        case 4:
            edited.monsters[MONSTER_VAMPIRE].x = edited.monsters[MONSTER_VAMPIRE].y = DRIVEN_OFF;
            edited.monsters[MONSTER_VAMPIRE].state = MONSTER_ACTIVE;
            break;
        default:
            for (int f : {MONSTER_FAIRY_A, MONSTER_FAIRY_B}) {
                edited.monsters[f].x = edited.monsters[f].y = DRIVEN_OFF;
                edited.monsters[f].state = MONSTER_DEAD;
            }
        }
        const EditKind kind = k >= 4                              ? DRIVEN_OFF_ITEM_UNTAKEN
                              : !item_place_seen(w, ways[k].item) ? OPENED_ITEM_BEYOND
                                                                  : OPENED_ITEM_UNTAKEN;
        judge(kind, edited, at + ", " + ways[k].name + " opened");
    }
}

// Whether some count of blows of 10 to 19 leaves a monster of `home` hit points with `left`.
bool blows_leave(int home, int left)
{
    if (left == home)
        return true;
    if (left > home)
        return false;
    if (left > 0)
        return home - left >= 10;
    for (int before = 1; before <= home; ++before)
        if (blows_leave(home, before) && left >= before - 19 && left <= before - 10)
            return true;
    return false;
}

void edit_hit_points(const SavedGame& base, const std::string& at)
{
    const bool sword = !never_taken(base, ITEM_SWORD);
    for (int m = 0; m < MOVING_MONSTERS; ++m) {
        const MonsterRecord& home = castle.monsters[m];
        if (base.monsters[m].hit_points <= 0 || !room_entered(base, home.room))
            continue;
        const bool here = home.room == base.current_room;
        for (int left = -25; left <= home.hit_points + 5; ++left) {
            if (left == base.monsters[m].hit_points)
                continue;
            edited = base;
            edited.monsters[m].hit_points = left;
            edited.monsters[m].state = left <= 0 ? MONSTER_DEAD : here ? MONSTER_ACTIVE : MONSTER_INACTIVE;
            const bool by_blows = blows_leave(home.hit_points, left);
            if (by_blows && !sword && left != home.hit_points)
                continue;  // blows, but of a Sword never taken: no save of a won game has one
            judge(by_blows ? HIT_POINTS_BY_BLOWS : HIT_POINTS_NO_BLOWS, edited,
                  at + ", " + home.name + " left with " + std::to_string(left));
        }
    }
}

TileSet seen_in_room(const castlec::WalkResult& w, int room)
{
    TileSet seeds(ROOM_ROWS * ROOM_COLS, false);
    for (int row = 0; row < ROOM_ROWS; ++row)
        for (int col = 0; col < ROOM_COLS; ++col)
            seeds[row * ROOM_COLS + col] = walk_sees(w, room, row, col);
    // A knight without the Lamp is sent from the dark room to the same place in this room.
    const int dark = castle.places.dark_room;
    if (room == game.rooms[dark - 1].exits[EXIT_STAIR_M])
        for (int t = 0; t < ROOM_ROWS * ROOM_COLS; ++t)
            seeds[t] = seeds[t] || walk_sees(w, dark, t / ROOM_COLS, t % ROOM_COLS);
    return seeds;
}

// `every_tile`: the walls and the reached floor too, not only the pockets and beyond the grid.
void edit_knight(const SavedGame& base, const castlec::WalkResult& everything, bool every_tile, const std::string& at)
{
    const int room = base.current_room;
    const auto& grid = base.tiles[room - 1];
    const TileSet reached = joined_tiles(grid, seen_in_room(everything, room));
    const bool trap_room = room == castle.places.trap_room && !(base.worn & item_flag(ITEM_NECKLACE));
    for (int row = 0; row < ROOM_ROWS; ++row)
        for (int col = 0; col < ROOM_COLS; ++col) {
            if (trap_room && trap_zone_holds(col * TILE))
                continue;  // refused for the trap
            edited = base;
            edited.player_x = col * TILE;
            edited.player_y = row * TILE;
            const std::string what =
                at + ", the knight at row " + std::to_string(row) + " column " + std::to_string(col);
            const bool pocket = stands_on(grid[row][col]) && !reached[row * ROOM_COLS + col];
            if (!every_tile && !pocket)
                continue;
            if (!stands_on(grid[row][col]))
                judge(KNIGHT_IN_WALL, edited, what);
            else if (item_of_letter(grid[row][col]) < 0)
                judge(pocket ? KNIGHT_IN_POCKET : KNIGHT_ON_FLOOR, edited, what);
        }
    const int off[4][2] = {{-TILE, base.player_y},
                           {ROOM_COLS * TILE, base.player_y},
                           {base.player_x, -TILE},
                           {base.player_x, ROOM_ROWS * TILE}};
    for (const auto& o : off) {
        edited = base;
        edited.player_x = o[0];
        edited.player_y = o[1];
        judge(KNIGHT_OFF_ROOM, edited, at + ", the knight off the room");
    }
}

void edit_monster_places(const SavedGame& base, bool every_tile, const std::string& at)
{
    for (int m = 0; m < MOVING_MONSTERS; ++m) {
        const MonsterRecord& home = castle.monsters[m];
        if (base.monsters[m].hit_points <= 0 || !room_entered(base, home.room))
            continue;
        const auto& grid = base.tiles[home.room - 1];
        TileSet place(ROOM_ROWS * ROOM_COLS, false);
        place[home.y * ROOM_COLS + home.x] = true;
        const TileSet reached = joined_tiles(grid, place);
        const int unit = home.room == base.current_room ? TILE : 1;
        const std::string who = at + ", " + home.name;
        for (int row = 0; row < ROOM_ROWS; ++row)
            for (int col = 0; col < ROOM_COLS; ++col) {
                const bool pocket = stands_on(grid[row][col]) && !reached[row * ROOM_COLS + col];
                if (!every_tile && !pocket)
                    continue;
                edited = base;
                edited.monsters[m].x = col * unit;
                edited.monsters[m].y = row * unit;
                const std::string what = who + " at row " + std::to_string(row) + " column " + std::to_string(col);
                if (!stands_on(grid[row][col]))
                    judge(MONSTER_IN_WALL, edited, what);
                else
                    judge(pocket ? MONSTER_IN_POCKET : MONSTER_ON_FLOOR, edited, what);
            }
        const int off[3][2] = {{ROOM_COLS, 0}, {0, ROOM_ROWS}, {-1, 2}};
        for (const auto& o : off) {
            edited = base;
            edited.monsters[m].x = o[0] * unit;
            edited.monsters[m].y = o[1] * unit;
            judge(MONSTER_OFF_ROOM, edited, who + " off the room");
        }
    }
}

// Plays the castle's won game, keeping a save every `every` passes, and edits each save.
void edit_saves_of_won_game(const std::string& castle_folder, int every)
{
    reset_game();
    edit_run.every = every;
    edit_run.passes = 0;
    edit_run.streams.clear();
    edit_run.at_pass.clear();
    edit_run.opened.clear();
    edit_run.gone.clear();
    AutoplayOptions options;
    options.castle_folder = castle_folder;
    options.after_pass = keep_edit_save;
    const AutoplayResult r = play_game(options);
    ASSERT_TRUE(r.ended);
    ASSERT_EQ(r.treasures, 13);
    ASSERT_GE(edit_run.streams.size(), 30u);
    std::printf("%s: %d passes, %zu saves edited\n", castle.title, r.passes, edit_run.streams.size());
    const castlec::WalkResult everything = edit_walk(castlec::ALL_CHANGES, 3);
    ASSERT_TRUE(everything.escaped);
    for (std::size_t k = 0; k < edit_run.streams.size(); ++k) {
        SavedGame base;
        ASSERT_TRUE(parse_saved_game(edit_run.streams[k], base));
        ASSERT_EQ(saved_game_fault(base), nullptr) << "the real save itself";
        const std::string at = std::string(castle.title) + ", pass " + std::to_string(edit_run.at_pass[k]);
        const castlec::WalkResult w = edit_walk(edit_run.opened[k], edit_run.gone[k]);
        edit_room_flags(base, rooms_enterable(w), at);
        edit_items(base, at);
        edit_openings(base, edit_run.opened[k], edit_run.gone[k], at);
        edit_hit_points(base, at);
        // Every tile of the rooms for every fourth save only: tens of thousands of edits already.
        edit_knight(base, everything, k % 4 == 0, at);
        edit_monster_places(base, k % 4 == 0, at);
    }
}

TEST(LoadEdits, EveryTargetedEditOfRealSavesIsRefusedAndPlaysEditsLoad)
{
    edit_saves_of_won_game("", 100);
    edit_saves_of_won_game(HARROWMERE_DIR, 50);

    // The fewest edits of each kind the saves must give (about half of what the won games give
    // today, so that a changed route keeps the test), so that no kind goes untried.
    // clang-format off
    const int fewest[EDIT_KINDS] = {
        5000,  // room beyond the ways open
        1000,  // item of a room never entered, carried
        1500,  // item of a room never entered, moved
        300,   // row or door opened, item beyond reach
        50,    // row or door opened, item never taken
        200,   // hit points no blows leave
        5000,  // knight in a wall
        500,   // knight off the room
        1,     // knight in a pocket
        200,   // monster in a wall
        30,    // monster off the room
        1,     // monster in a pocket
        3000,  // (play) room within reach
        20,    // (play) driven off, item untaken
        900,   // (play) hit points blows leave
        10000, // (play) knight on reached floor
        400,   // (play) monster on its floor
    };
    // clang-format on
    int edits = 0, refused = 0;
    for (int k = 0; k < EDIT_KINDS; ++k) {
        const EditTally& t = edit_run.tally[k];
        std::printf("%-40s %6d edits, %6d refused\n", EDIT_KIND_NAMES[k], t.edits, t.refused);
        EXPECT_GE(t.edits, fewest[k]) << EDIT_KIND_NAMES[k];
        if (k < FIRST_REACHED_KIND) {
            EXPECT_EQ(t.refused, t.edits) << EDIT_KIND_NAMES[k] << ", first loaded: " << t.first_wrong;
            edits += t.edits;
            refused += t.refused;
        } else {
            EXPECT_EQ(t.refused, 0) << EDIT_KIND_NAMES[k] << ", first refused: " << t.first_wrong;
        }
    }
    std::printf("targeted edits of real saves: %d, refused %d\n", edits, refused);

    // The first edit of each kind, as the file F2 reads: refused as every damaged save is, the
    // running game and the file left as they were.
    const std::string path = temp_path("edited.sav");
    static GameState before;
    for (int k = 0; k < FIRST_REACHED_KIND; ++k) {
        const std::vector<uint8_t>& stream = edit_run.tally[k].example;
        ASSERT_EQ(stream.size(), SAVE_STREAM_BYTES) << EDIT_KIND_NAMES[k];
        SavedGame parsed;
        ASSERT_TRUE(parse_saved_game(stream, parsed));
        ASSERT_NE(saved_game_fault(parsed), nullptr) << EDIT_KIND_NAMES[k];
        const std::vector<uint8_t> packed = pack_stream(stream);
        write_plain(path, packed);
        before = game;
        EXPECT_FALSE(load_saved_game_file(path.c_str())) << EDIT_KIND_NAMES[k];
        EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0) << EDIT_KIND_NAMES[k] << ": the game changed";
        const std::vector<char> now = file_bytes(path);
        EXPECT_EQ(std::vector<uint8_t>(now.begin(), now.end()), packed) << EDIT_KIND_NAMES[k] << ": the file changed";
    }
    std::remove(path.c_str());
}

}  // namespace
