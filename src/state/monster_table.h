// The loaded castle's monster table that every new game starts from, and the kinds of its slots.
#pragma once

#include "state/castle_record.h"

enum MonsterIndex { MONSTER_VAMPIRE = 8, MONSTER_FAIRY_A = 9, MONSTER_FAIRY_B = 10 };
constexpr int MOVING_MONSTERS = 8;  // monsters 0..7 move, strike and can be hurt

// A monster's kind is a bit of its own, 1 << its index in the table.
constexpr int32_t monster_kind(int index) { return int32_t(1) << index; }

// The castle's monsters: positions in tile units; dir, frame and state are 0. The same array
// as castle.monsters.
extern const MonsterRecord (&monster_table)[MONSTER_COUNT];

// A monster an item drove off has no room (-1) and stands at x = y = -1: off the tile grid,
// and off the 8-pixel steps that every standing monster keeps, so a saved game tells it from
// one standing in its room whatever room the game was saved in.
constexpr int32_t DRIVEN_OFF = -1;
inline void drive_off(MonsterRecord& m)
{
    m.room = DRIVEN_OFF;
    m.x = m.y = DRIVEN_OFF;
}
inline bool stands_driven_off(int32_t x, int32_t y) { return x == DRIVEN_OFF && y == DRIVEN_OFF; }

// The Vampire and the Fairies block the way but cannot be hurt.
inline bool monster_is_unhurtable(const MonsterRecord& m)
{
    return m.kind == monster_kind(MONSTER_VAMPIRE) || m.kind == monster_kind(MONSTER_FAIRY_A) ||
           m.kind == monster_kind(MONSTER_FAIRY_B);
}
