// The 22 items: 9 tools, then the 13 treasures.
#include "state/item_table.h"

// clang-format off
//  name              flag       sprite row  col  room
const ItemRecord item_table[ITEM_COUNT] = {
    {"Lamp",          0x1,       0,  14,  19,  17},
    {"Scepter",       0x2,       1,  10,  12,  83},
    {"Book",          0x4,       2,  219, 219, 158},
    {"Magic Wand",    0x8,       3,  9,   4,   24},
    {"Sword",         0x10,      4,  5,   11,  12},
    {"Key",           0x20,      5,  196, 179, 156},
    {"Eye Glasses",   0x40,      6,  196, 179, 140},
    {"Helmet",        0x80,      7,  5,   12,  22},
    {"Wine Flask",    0x100,     8,  196, 179, 110},
    {"Crystal Ball",  0x200,     9,  13,  10,  66},
    {"Necklace",      0x400,     10, 196, 179, 119},
    {"Holy Cross",    0x800,     11, 13,  15,  37},
    {"Diamond",       0x1000,    12, 10,  13,  57},
    {"Silver Bars",   0x2000,    13, 8,   7,   26},
    {"Ruby",          0x4000,    14, 16,  4,   60},
    {"Jade Figurine", 0x8000,    15, 10,  13,  29},
    {"Harp",          0x10000,   16, 8,   16,  65},
    {"Hourglass",     0x20000,   17, 14,  6,   20},
    {"Large Gem",     0x40000,   18, 196, 179, 118},
    {"Goldbar",       0x80000,   19, 14,  23,  74},
    {"Fancy Goblet",  0x100000,  20, 14,  6,   8},
    {"Crown",         0x200000,  21, 5,   9,   14},
};
// clang-format on

static_assert(sizeof(item_table) / sizeof(item_table[0]) == ITEM_COUNT, "one row per item");

// Turns a tile letter back into an index into item_table and game.items. init_items writes 'A' +
// sprite into the room tiles, so this holds only while each row's sprite equals its position in
// the table; reordering rows without renumbering them would make a letter name the wrong item.
// With 22 items the letters run from 'A' (0) to 'V' (21); 'W', lowercase letters and other tile
// characters give -1, which must not be used as an index.
int item_of_letter(char c) { return (c >= 'A' && c < 'A' + ITEM_COUNT) ? c - 'A' : -1; }
