// The built-in monster table that every new game starts from.
#pragma once

#include "state/game_state.h"

enum MonsterIndex { MONSTER_VAMPIRE = 8, MONSTER_FAIRY_A = 9, MONSTER_FAIRY_B = 10 };
constexpr int MOVING_MONSTERS = 8;  // monsters 0..7 move, strike and can be hurt

// Positions in tile units; dir, frame and state are 0.
extern const MonsterRecord monster_table[MONSTER_COUNT];

// The Vampire and the Fairies block the way but cannot be hurt.
bool monster_is_unhurtable(const MonsterRecord& m);
