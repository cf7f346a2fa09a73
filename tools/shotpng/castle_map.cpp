// castle_map.cpp: drawing the storeys of the castle map.
#include "castle_map.h"

#include <allegro.h>
#include <algorithm>
#include <cstdio>

#include "bitmap_png.h"
#include "display/screen.h"
#include "display/room_picture.h"
#include "display/text.h"
#include "display/room_layer.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "state/monster_table.h"
#include "world/room_change.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

constexpr int CELL_W = MAP_ROOM_W + MAP_GAP;
constexpr int CELL_H = MAP_ROOM_H + MAP_GAP;
constexpr int BAR = 6;        // thickness of a passage
constexpr int FONT_H = 8;     // the library's own font
constexpr int NUMBER_W = 20;  // the corner a room's number takes
constexpr int NUMBER_H = 12;

// The colours of the ways.
int both_ways_colour() { return makecol(255, 255, 255); }
int one_way_colour() { return makecol(230, 30, 30); }
int lock_colour() { return makecol(255, 150, 20); }
int creature_colour() { return makecol(200, 90, 255); }

// The ways the game's items open (src/items/item_commands.cpp, the Key in
// src/actors/collision.cpp, the Lamp in the dark room's rule).
struct ItemLock {
    int room, slot, item;
};
// The loaded castle's: the rooms from its places, the ways they open as the shipped castle's do.
std::vector<ItemLock> item_locks()
{
    const CastlePlaces& p = castle.places;
    return {
        {p.gate_room, EXIT_DOWN, ITEM_SCEPTER},       // the sealed gate out of the castle
        {p.wand_room_b, EXIT_DOWN, ITEM_MAGIC_WAND},  // the newer brick of the herb garden
        {p.wand_room_a, EXIT_LEFT, ITEM_MAGIC_WAND},  // the bricked-up arch of the winding passage,
        {p.wand_room_a, EXIT_DOWN, ITEM_MAGIC_WAND},  // which also opens the crypt below it
        {p.dark_room, EXIT_DOWN, ITEM_KEY},           // the dark room's door
        // without the Lamp the dark room turns him back up its stairs
        {game.rooms[p.dark_room - 1].exits[EXIT_STAIR_M], EXIT_STAIR_M, ITEM_LAMP},
    };
}

// The item that drives a creature off (src/items/item_commands.cpp).
int driving_item(int monster) { return monster == MONSTER_VAMPIRE ? ITEM_HOLY_CROSS : ITEM_HARP; }

// The guard of a passage, seen from either end; nullptr for an open way.
const Guard* guard_of(const std::vector<Guard>& guards, const Passage& p)
{
    for (const Guard& g : guards) {
        if (g.room == p.from && g.slot == p.slot)
            return &g;
        if (g.room == p.to && g.slot == opposite_slot(p.slot) && g.slot < EXIT_STAIR_M &&
            game.rooms[p.to - 1].exits[g.slot] == p.from)
            return &g;
    }
    return nullptr;
}

int guard_colour(const Guard& g) { return g.kind == GUARD_LOCK ? lock_colour() : creature_colour(); }

int room_x(const MapPlace& p) { return MAP_MARGIN + p.col * CELL_W; }
int room_y(const MapPlace& p) { return MAP_TITLE_H + MAP_MARGIN + p.row * CELL_H; }

bool open_tile(char c) { return tile_passes(c) || item_of_letter(c) >= 0; }

// Where along the room's edge the way through it lies, as a fraction 0..1 of the edge: the
// middle of the open tiles on the stored edge (the hidden row 18 and column 24 on the far
// sides), or the middle of the edge when none is open.
double opening(int room, int slot)
{
    const Room& r = game.rooms[room - 1];
    const bool across = slot == EXIT_UP || slot == EXIT_DOWN;
    const int length = across ? PLAYFIELD_COLS : PLAYFIELD_ROWS;
    const int fixed = slot == EXIT_UP ? 0 : slot == EXIT_DOWN ? ROOM_ROWS - 1 : slot == EXIT_LEFT ? 0 : ROOM_COLS - 1;
    int sum = 0, n = 0;
    for (int i = 0; i < length; ++i) {
        const char c = across ? r.tiles[fixed][i] : r.tiles[i][fixed];
        if (open_tile(c)) {
            sum += i;
            ++n;
        }
    }
    return n ? (sum / static_cast<double>(n) + 0.5) / length : 0.5;
}

void label(BITMAP* b, int x, int y, const char* text, int fg, int bg)
{
    const int w = text_length(font, text);
    rectfill(b, x - 1, y - 1, x + w, y + FONT_H, bg);
    textout_ex(b, font, text, x, y, fg, -1);
}

// The point in the gap beside room `from` on the side of `slot`, at the way's opening.
void gap_point(const MapPlace& p, int room, int slot, int& x, int& y)
{
    const double along = opening(room, slot);
    const int ox = room_x(p), oy = room_y(p);
    switch (slot) {
    case EXIT_UP:
        x = ox + static_cast<int>(along * MAP_ROOM_W);
        y = oy - MAP_GAP / 2;
        break;
    case EXIT_DOWN:
        x = ox + static_cast<int>(along * MAP_ROOM_W);
        y = oy + MAP_ROOM_H + MAP_GAP / 2;
        break;
    case EXIT_RIGHT:
        x = ox + MAP_ROOM_W + MAP_GAP / 2;
        y = oy + static_cast<int>(along * MAP_ROOM_H);
        break;
    default:
        x = ox - MAP_GAP / 2;
        y = oy + static_cast<int>(along * MAP_ROOM_H);
        break;
    }
}

// A label on its own colour, centred on (x, y).
void centred_label(BITMAP* b, int x, int y, const char* text, int bg)
{
    const int w = text_length(font, text);
    label(b, x - w / 2, y - FONT_H / 2, text, makecol(0, 0, 0), bg);
}

// A passage across the gap: a white bar both ways, a red arrow into `to` one way; a shut
// way in the colour of its guard, with what opens it written across.
void draw_join(BITMAP* b, const Passage& p, const MapPlace& from, const Guard* guard)
{
    int x, y;
    gap_point(from, p.from, p.slot, x, y);
    const int half = MAP_GAP / 2;
    const bool across = p.slot == EXIT_UP || p.slot == EXIT_DOWN;
    const int colour = guard ? guard_colour(*guard) : p.one_way ? one_way_colour() : both_ways_colour();
    if (across)
        rectfill(b, x - BAR / 2, y - half, x + BAR / 2, y + half - 1, colour);
    else
        rectfill(b, x - half, y - BAR / 2, x + half - 1, y + BAR / 2, colour);
    if (p.one_way) {
        const int head = BAR + 4;
        switch (p.slot) {
        case EXIT_UP: triangle(b, x - head, y - half + head, x + head, y - half + head, x, y - half, colour); break;
        case EXIT_DOWN: triangle(b, x - head, y + half - head, x + head, y + half - head, x, y + half, colour); break;
        case EXIT_RIGHT: triangle(b, x + half - head, y - head, x + half - head, y + head, x + half, y, colour); break;
        default: triangle(b, x - half + head, y - head, x - half + head, y + head, x - half, y, colour); break;
        }
    }
    if (guard)
        centred_label(b, x, y, guard->label, colour);
}

// An edge exit to a room not drawn beside this one: its number in the gap (and what opens
// it, when it is shut).
void draw_far_exit(BITMAP* b, const Passage& p, const MapPlace& from, const Guard* guard)
{
    int x, y;
    gap_point(from, p.from, p.slot, x, y);
    char text[40];
    std::snprintf(text, sizeof text, guard ? "%d %s" : "%d", p.to, guard ? guard->label : "");
    centred_label(b, x, y, text, guard ? guard_colour(*guard) : p.one_way ? one_way_colour() : makecol(80, 220, 255));
}

// Stairs: an arrow up or down and the room they lead to, on the stair tiles (and what they
// need, when they are shut); none where the room has no stairs of that way.
void draw_stairs(BITMAP* b, const Passage& p, const MapPlace& from, const Guard* guard)
{
    int col, row;
    if (!stair_tile_of(p.from, p.slot, col, row))
        return;
    char text[40];
    std::snprintf(text, sizeof text, guard ? "%d %s" : "%d", p.to, guard ? guard->label : "");
    const int bg = guard ? guard_colour(*guard) : p.one_way ? one_way_colour() : makecol(255, 220, 0);
    const int w = text_length(font, text) + 10;
    int x = room_x(from) + col * MAP_ROOM_W / PLAYFIELD_COLS;
    int y = room_y(from) + row * MAP_ROOM_H / PLAYFIELD_ROWS;
    x = std::min(x, room_x(from) + MAP_ROOM_W - w);
    y = std::min(y, room_y(from) + MAP_ROOM_H - FONT_H - 2);
    if (x < room_x(from) + NUMBER_W && y < room_y(from) + NUMBER_H)  // clear of the room's number
        y = room_y(from) + NUMBER_H;
    rectfill(b, x, y, x + w, y + FONT_H + 1, bg);
    rect(b, x, y, x + w, y + FONT_H + 1, makecol(0, 0, 0));
    const int black = makecol(0, 0, 0);
    if (p.slot == EXIT_STAIR_M)
        triangle(b, x + 2, y + 3, x + 8, y + 3, x + 5, y + 7, black);
    else
        triangle(b, x + 2, y + 7, x + 8, y + 7, x + 5, y + 2, black);
    textout_ex(b, font, text, x + 10, y + 1, black, -1);
}

// The room as the game draws it, with its monsters where they start, shrunk into its cell.
void draw_small_room(BITMAP* map, BITMAP* scratch, int room, const MapPlace& p)
{
    const int was = game.current_room;
    game.current_room = room;
    clear_to_color(scratch, makecol(0, 0, 0));
    draw_room(scratch);
    activate_room_monsters(room);
    draw_monsters(scratch);
    deactivate_room_monsters(room);
    game.current_room = was;
    shrink_blit(scratch, PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_COLS * TILE, PLAYFIELD_ROWS * TILE, map, room_x(p),
                room_y(p), MAP_ROOM_W, MAP_ROOM_H);
    char text[12];
    std::snprintf(text, sizeof text, "%d", room);
    label(map, room_x(p) + 2, room_y(p) + 2, text, makecol(255, 255, 255), makecol(0, 0, 0));
}

void draw_title(BITMAP* b, int index, int count, const Storey& s)
{
    char line[96];
    std::snprintf(line, sizeof line, "Castle map %d of %d: the rooms reached from room %d", index + 1, count,
                  s.first_room);
    textout_ex(b, font, line, MAP_MARGIN, 4, makecol(255, 255, 255), -1);
    struct Key {
        int colour;
        bool tag;
        const char* text;
    } const keys[] = {
        {both_ways_colour(), false, "both ways"},
        {one_way_colour(), false, "one way (stairs: no way back)"},
        {lock_colour(), false, "opened by the item named"},
        {creature_colour(), false, "a creature bars it, driven off by the item named"},
        {makecol(255, 220, 0), true, "stairs to room"},
        {makecol(80, 220, 255), true, "exit to a room elsewhere"},
    };
    int x = MAP_MARGIN, y = 4 + FONT_H + 4;
    for (const Key& k : keys) {
        const int w = 20 + text_length(font, k.text);
        if (x > MAP_MARGIN && x + w > b->w - MAP_MARGIN) {  // on to the next line
            x = MAP_MARGIN;
            y += FONT_H + 4;
        }
        if (k.tag)
            rectfill(b, x, y, x + 16, y + FONT_H - 1, k.colour);
        else
            rectfill(b, x, y + 1, x + 16, y + 6, k.colour);
        textout_ex(b, font, k.text, x + 20, y, makecol(255, 255, 255), -1);
        x += w + 16;
    }
}

}  // namespace

int map_picture_w(const Storey& storey) { return std::max(MAP_MIN_W, 2 * MAP_MARGIN + storey.cols * CELL_W - MAP_GAP); }

int map_picture_h(const Storey& storey) { return MAP_TITLE_H + 2 * MAP_MARGIN + storey.rows * CELL_H - MAP_GAP; }

std::vector<Guard> castle_guards()
{
    std::vector<Guard> guards;
    for (const ItemLock& lock : item_locks())
        guards.push_back({lock.room, lock.slot, GUARD_LOCK, item_table[lock.item].name});
    for (int m = 0; m < MONSTER_COUNT; ++m) {
        const MonsterRecord& r = monster_table[m];
        if (!monster_is_unhurtable(r))
            continue;
        // Standing in a doorway on the room's edge, the creature bars that edge's way.
        const int slot = r.x == 0                    ? EXIT_LEFT
                         : r.x == PLAYFIELD_COLS - 1 ? EXIT_RIGHT
                         : r.y == 0                  ? EXIT_UP
                         : r.y == PLAYFIELD_ROWS - 1 ? EXIT_DOWN
                                                     : -1;
        if (slot >= 0)
            guards.push_back({r.room, slot, GUARD_CREATURE, item_table[driving_item(m)].name});
    }
    return guards;
}

bool stair_tile_of(int room, int slot, int& col, int& row)
{
    if (slot != EXIT_STAIR_M && slot != EXIT_STAIR_N)
        return false;
    const char stair = slot == EXIT_STAIR_M ? TILE_STAIR_M : TILE_STAIR_N;
    const Room& r = game.rooms[room - 1];
    for (row = 0; row < PLAYFIELD_ROWS; ++row)
        for (col = 0; col < PLAYFIELD_COLS; ++col)
            if (r.tiles[row][col] == stair)
                return true;
    return false;
}

std::vector<RoomExitList> loaded_castle_exits()
{
    std::vector<RoomExitList> exits(ROOM_COUNT);
    for (int n = 0; n < ROOM_COUNT; ++n)
        for (int s = 0; s < EXIT_SLOTS; ++s)
            exits[static_cast<std::size_t>(n)][static_cast<std::size_t>(s)] = game.rooms[n].exits[s];
    return exits;
}

std::vector<BITMAP*> draw_castle_map(const CastleLayout& layout, const std::vector<Passage>& passages)
{
    std::vector<BITMAP*> pictures;
    const int count = static_cast<int>(layout.storeys.size());
    for (const Storey& s : layout.storeys) {
        BITMAP* b = create_bitmap_ex(16, map_picture_w(s), map_picture_h(s));
        clear_to_color(b, makecol(40, 40, 48));
        draw_title(b, static_cast<int>(pictures.size()), count, s);
        pictures.push_back(b);
    }
    BITMAP* scratch = game.back_buffer;
    for (std::size_t i = 0; i < layout.places.size(); ++i) {
        const MapPlace& p = layout.places[i];
        if (p.storey >= 0)
            draw_small_room(pictures[static_cast<std::size_t>(p.storey)], scratch, static_cast<int>(i) + 1, p);
    }
    release_room_layer();  // the back buffer no longer holds the last frame
    const std::vector<Guard> guards = castle_guards();
    for (const Passage& p : passages) {
        const MapPlace& from = layout.places[static_cast<std::size_t>(p.from - 1)];
        if (from.storey < 0)
            continue;
        BITMAP* b = pictures[static_cast<std::size_t>(from.storey)];
        const Guard* guard = guard_of(guards, p);
        if (p.slot >= EXIT_STAIR_M)
            draw_stairs(b, p, from, guard);
        else if (!p.beside)
            draw_far_exit(b, p, from, guard);
        else if (p.one_way || p.from < p.to)
            draw_join(b, p, from, guard);
    }
    return pictures;
}
