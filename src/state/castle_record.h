// The castle the game plays, beside its rooms: its title and maker, every place the rules name,
// and the item and monster tables a new game starts from. Compiled from the castle's source
// into castle.dat (castle_codec.h), loaded with the rooms, read by every rule.
#pragma once

#include <cstdint>

#include "state/game_state.h"

constexpr int CASTLE_FORMAT_VERSION = 1;
constexpr int CASTLE_TITLE_BYTES = 32;  // 31 characters and a NUL
constexpr int CASTLE_AUTHOR_BYTES = 32;
constexpr int CASTLE_DESCRIPTION_BYTES = 80;  // one line of 79 characters

// The rooms, rows, columns and pixels that the rules name. Rows and columns count from 0 in
// the stored grid; pixels are the playfield's.
struct CastlePlaces {
    int32_t start_room;  // the knight's box at a new game, in playfield pixels
    int32_t start_x;
    int32_t start_y;
    int32_t gate_room;  // the Scepter, used there, rewrites the gate row
    int32_t gate_row;
    char gate_opened[ROOM_COLS + 1];
    int32_t vampire_room;  // the Holy Cross drives the Vampire off there
    int32_t fairy_room_a;  // the Harp, in either of the Fairies' rooms
    int32_t fairy_room_b;
    int32_t wand_room_a;       // the Magic Wand rewrites four rows from wand_a_first_row: edge,
    int32_t wand_a_first_row;  // middle, middle, edge
    char wand_a_edge_row[ROOM_COLS + 1];
    char wand_a_middle_row[ROOM_COLS + 1];
    int32_t wand_room_b;  // and one row of its second room
    int32_t wand_b_row;
    char wand_b_opened[ROOM_COLS + 1];
    int32_t dark_room;  // entered only with the Lamp; its door, two tiles of one row, opens with the Key
    int32_t dark_door_row;
    int32_t dark_door_col_a;
    int32_t dark_door_col_b;
    int32_t trap_room;  // springs while the knight's x is in trap_min_x..trap_max_x
    int32_t trap_min_x;
    int32_t trap_max_x;
    int32_t flood_row_a;  // the flood walls in the first and last column of both rows and
    int32_t flood_row_b;  // fills the columns between with water
    int32_t flood_first_col;
    int32_t flood_last_col;
    int32_t window_room;   // looks out over the garden from its '#' tiles
    int32_t way_out_room;  // entering it ends the game; never shown
    int32_t statue_room;   // rooms with a description of their own: the King's statue (the Necklace)
    int32_t shelves_room;
    int32_t writing_room;
    int32_t blood_room;
};

struct CastleRecord {
    char title[CASTLE_TITLE_BYTES];
    char author[CASTLE_AUTHOR_BYTES];
    char description[CASTLE_DESCRIPTION_BYTES];
    int32_t format_version;
    CastlePlaces places;
    ItemRecord items[ITEM_COUNT];  // where each lies at a new game
    MonsterRecord monsters[MONSTER_COUNT];
    uint32_t identity;   // a hash of the compiled castle (rooms and this record), set as it loads
    int32_t rooms_used;  // room slots the castle's rooms fill (the others are left unused)
};

// The loaded castle. The rules read it, never a constant.
extern CastleRecord castle;
