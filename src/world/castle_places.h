// The castle's fixed places: the rooms, rows and columns that the game's rules name. The
// castle compiler builds and checks the castle against the same numbers, and datacheck walks it
// from the same start, so a place moved here moves everywhere.
#pragma once

// A new game: the knight's box in room 1, in playfield pixels (START_ROOM, START_X, START_Y),
// kept with the new game's set-up in the bottom layer.
#include "state/new_game.h"

// The Scepter, used in room 1, rewrites the gate row.
constexpr int GATE_ROOM = 1;
constexpr int GATE_ROW = 17;
constexpr const char* GATE_OPENED = "cccccccccc    cccccccccc*";

// The creatures an item drives off, and where.
constexpr int VAMPIRE_ROOM = 28;  // the Holy Cross
constexpr int FAIRY_ROOM_A = 52;  // the Harp, in either of the Fairies' rooms
constexpr int FAIRY_ROOM_B = 54;

// The Magic Wand rewrites rows 7 to 10 of room 67 and row 17 of room 77.
constexpr int WAND_ROOM_A = 67;
constexpr int WAND_A_FIRST_ROW = 7;
constexpr const char* WAND_A_EDGE_ROW = "cccccc            dcccccc";    // rows 7 and 10
constexpr const char* WAND_A_MIDDLE_ROW = "                         ";  // rows 8 and 9
constexpr int WAND_ROOM_B = 77;
constexpr int WAND_B_ROW = 17;
constexpr const char* WAND_B_OPENED = "***cccccccc  cccccccccc**";

// The dark room: entered only with the Lamp, its door opens with the Key.
constexpr int DARK_ROOM = 68;
constexpr int DARK_DOOR_ROW = 15;
constexpr int DARK_DOOR_COL_A = 8;
constexpr int DARK_DOOR_COL_B = 9;

// The booby trap: springs while the knight's x is in 97..319; the flood walls in columns 1
// and 12 of rows 8 and 9 and fills the columns between with water.
constexpr int TRAP_ROOM = 82;
constexpr int TRAP_MIN_X = 97;
constexpr int TRAP_MAX_X = 319;
constexpr int FLOOD_ROW_A = 8;
constexpr int FLOOD_ROW_B = 9;
constexpr int FLOOD_FIRST_COL = 1;
constexpr int FLOOD_LAST_COL = 12;

constexpr int WINDOW_ROOM = 33;   // looks out over the garden from its '#' tiles
constexpr int WAY_OUT_ROOM = 84;  // entering it ends the game

// Rooms with a description of their own (looking about, items/room_descriptions.cpp); the
// high score is scratched in the wall of START_ROOM.
constexpr int STATUE_ROOM = 19;  // the King's statue, which may wear the Necklace
constexpr int SHELVES_ROOM = 58;
constexpr int WRITING_ROOM = 74;  // "Vexmoor Was Here!"
constexpr int BLOOD_ROOM = 79;
