// The eleven monsters, one per room.
#include "state/monster_table.h"

// clang-format off
//  adjective name       kind  set  y   x   damage hp   points room  dir frame state
const MonsterRecord monster_table[MONSTER_COUNT] = {
    {"Stone", "Gollem",  1,    0,   8,  12, 4,     80,  80,    4,    0,  0,    0},
    {"",      "kobold",  2,    0,   11, 11, 4,     80,  80,    21,   0,  0,    0},
    {"Jade",  "Demon",   4,    1,   7,  12, 5,     120, 120,   14,   0,  0,    0},
    {"Baby",  "Dragon",  8,    1,   9,  5,  5,     120, 120,   24,   0,  0,    0},
    {"",      "WTF",     16,   2,   13, 17, 3,     80,  80,    73,   0,  0,    0},
    {"",      "Bug",     32,   3,   4,  16, 1,     50,  50,    70,   0,  0,    0},
    {"",      "Bat",     64,   4,   4,  17, 2,     40,  40,    68,   0,  0,    0},
    {"",      "Snake",   128,  5,   13, 16, 3,     50,  50,    17,   0,  0,    0},
    {"",      "Vampire", 256,  6,   9,  23, 0,     31,  31,    28,   0,  0,    0},
    {"",      "Fairy",   512,  7,   9,  0,  0,     0,   0,     52,   0,  0,    0},
    {"",      "Fairy",   1024, 7,   0,  11, 0,     0,   0,     54,   0,  0,    0},
};
// clang-format on

static_assert(sizeof(monster_table) / sizeof(monster_table[0]) == MONSTER_COUNT, "one row per monster");

// Compares the kind bit, not the hit points: the Vampire's row holds 31 hit points, so a test for
// zero would miss it. The three kinds are 1 << 8 = 256, 1 << 9 = 512 and 1 << 10 = 1024, matching
// the literals in the last three rows; a row moved without keeping its kind and MonsterIndex in
// step would change which monster this covers. The Snake, kind 128, gives false.
bool monster_is_unhurtable(const MonsterRecord& m)
{
    return m.kind == monster_kind(MONSTER_VAMPIRE) || m.kind == monster_kind(MONSTER_FAIRY_A) ||
           m.kind == monster_kind(MONSTER_FAIRY_B);
}
