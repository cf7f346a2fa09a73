// castle_map.h: the castle map, one picture per storey, each room drawn small by the game's
// own room drawing, numbered, with its stairs and one-way passages marked.
#pragma once

#include <vector>

#include "castle_layout.h"

struct BITMAP;

constexpr int MAP_ROOM_W = 144;   // a room's 24 x 18 tiles at 6 pixels a tile
constexpr int MAP_ROOM_H = 108;
constexpr int MAP_GAP = 28;       // between two rooms, where the passages are drawn
constexpr int MAP_MARGIN = 16;
constexpr int MAP_TITLE_H = 28;   // two lines of the library's 8-pixel font
constexpr int MAP_MIN_W = 600;    // wide enough for the title

// The size of a storey's picture.
int map_picture_w(const Storey& storey);
int map_picture_h(const Storey& storey);

// The exits of the loaded castle, room n at [n - 1].
std::vector<RoomExitList> loaded_castle_exits();

// One 16-bit picture per storey of the layout, from the rooms as they are loaded now; the
// caller destroys them. The drawing goes through the back buffer, whose frame is lost.
std::vector<BITMAP*> draw_castle_map(const CastleLayout& layout, const std::vector<Passage>& passages);
