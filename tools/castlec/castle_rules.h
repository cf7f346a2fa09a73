// The places in the castle that the game's rules name, as castlec checks them.
#pragma once

namespace castlec {

constexpr int START_ROOM = 1;
constexpr int START_X = 384;          // the knight's box at a new game, in playfield pixels
constexpr int START_Y = 412;
constexpr int TILE_PIXELS = 32;

// The Scepter, used in room 1, rewrites the gate row.
constexpr int GATE_ROOM = 1;
constexpr int GATE_ROW = 17;
constexpr const char* GATE_OPENED = "cccccccccc    cccccccccc*";

// The Magic Wand rewrites whole rows of rooms 67 and 77.
constexpr int WAND_ROOM_A = 67;
constexpr const char* WAND_A_EDGE_ROW = "cccccc            dcccccc";   // rows 7 and 10
constexpr const char* WAND_A_MIDDLE_ROW = "                         ";  // rows 8 and 9
// Those two rows end in blanks in the hidden column 24. With an exit east a knight could drop
// an item there and never reach it; so room 67 has none, and he may step into that column.
constexpr int WAND_A_HIDDEN_ROW_A = 8;
constexpr int WAND_A_HIDDEN_ROW_B = 9;
constexpr int WAND_ROOM_B = 77;
constexpr int WAND_B_ROW = 17;
constexpr const char* WAND_B_OPENED = "***cccccccc  cccccccccc**";

// The dark room: entered only with the Lamp, its door opens with the Key.
constexpr int DARK_ROOM = 68;
constexpr int DARK_DOOR_ROW = 15;
constexpr int DARK_DOOR_COL_A = 8;
constexpr int DARK_DOOR_COL_B = 9;

// The booby trap: springs while the knight's x is in 97..319, floods rows 8-9, columns 1-12.
constexpr int TRAP_ROOM = 82;
constexpr int TRAP_MIN_X = 97;
constexpr int TRAP_MAX_X = 319;
constexpr int FLOOD_ROW_A = 8;
constexpr int FLOOD_ROW_B = 9;
constexpr int FLOOD_FIRST_COL = 1;
constexpr int FLOOD_LAST_COL = 12;

constexpr int WINDOW_ROOM = 33;       // looks out over the garden from its '#' tiles
constexpr int WAY_OUT_ROOM = 84;      // entering it ends the game

}  // namespace castlec
