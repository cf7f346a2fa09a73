// The game's fixed sizes, shared by the game, its tools and its tests: the frame, the tiles and
// a room's grid, the playfield on the frame, and the 32-pixel box every body stands in.
#pragma once

// The frame the game draws, in pixels; the display scales it to the window or the screen.
constexpr int FRAME_W = 1024;
constexpr int FRAME_H = 768;

constexpr int TILE = 32;
constexpr int ROOM_ROWS = 19;  // stored tile rows; rows 0..17 are drawn
constexpr int ROOM_COLS = 25;  // stored tile columns; columns 0..23 are drawn

constexpr int PLAYFIELD_COLS = 24;
constexpr int PLAYFIELD_ROWS = 18;
constexpr int PLAYFIELD_X = 8;  // screen offset of the playfield
constexpr int PLAYFIELD_Y = 8;

// The position line T shows (in the library's 8 by 8 font, on black): inside the frame's
// border, 2 pixels clear of it and of the cut corner's pixel.
constexpr int POSITION_LINE_X = 4;
constexpr int POSITION_LINE_Y = 4;

// A body's box (the knight, a monster, an item) is one tile square: from its corner at (x, y)
// to its far edge at (x + BOX_FAR, y + BOX_FAR), both pixels inside it.
constexpr int BOX_FAR = TILE - 1;
// The furthest a box reaches inside the playfield: its left edge at 736, its top at 544.
constexpr int LAST_BOX_X = (PLAYFIELD_COLS - 1) * TILE;
constexpr int LAST_BOX_Y = (PLAYFIELD_ROWS - 1) * TILE;
