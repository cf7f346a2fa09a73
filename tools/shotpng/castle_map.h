// castle_map.h: the castle map, one picture per storey, each room drawn small by the game's
// own room drawing, numbered, with its stairs and one-way passages marked.
#pragma once

#include <vector>

#include "castle_layout.h"

struct BITMAP;

constexpr int MAP_ROOM_W = 144;  // a room's 24 x 18 tiles at 6 pixels a tile
constexpr int MAP_ROOM_H = 108;
constexpr int MAP_GAP = 28;  // between two rooms, where the passages are drawn
constexpr int MAP_MARGIN = 16;
constexpr int MAP_TITLE_H = 52;  // the title and up to three lines of the key, in the library's 8-pixel font
constexpr int MAP_MIN_W = 600;   // wide enough for the title

// The size of a storey's picture.
int map_picture_w(const Storey& storey);
int map_picture_h(const Storey& storey);

// The exits of the loaded castle, room n at [n - 1].
std::vector<RoomExitList> loaded_castle_exits();

// A way that is shut when a game starts: locked until an item is used (or, for the dark
// room, carried), or barred by a creature that an item drives off.
enum GuardKind { GUARD_LOCK, GUARD_CREATURE };
struct Guard {
    int room = 0;
    int slot = 0;  // the exit slot of `room` that is shut
    GuardKind kind = GUARD_LOCK;
    const char* label = "";  // what the map writes on the way: what opens it
};

// Every shut way of the castle: the creatures from the game's monster table (one that
// cannot be hurt, standing in a doorway on the room's edge) and the ways the game's items
// open (the gate, the Magic Wand's walls, the dark room's door and its darkness).
std::vector<Guard> castle_guards();

// Where the stair tiles of that slot lie in the loaded room (their first tile); false when
// the room has none, as in the dark room, whose stair-m slot only turns the knight back.
bool stair_tile_of(int room, int slot, int& col, int& row);

// One 16-bit picture per storey of the layout, from the rooms as they are loaded now; the
// caller destroys them. The drawing goes through the back buffer, whose frame is lost.
std::vector<BITMAP*> draw_castle_map(const CastleLayout& layout, const std::vector<Passage>& passages);
