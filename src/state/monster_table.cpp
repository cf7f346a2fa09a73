// The monster table is the loaded castle's.
#include "state/monster_table.h"

const MonsterRecord (&monster_table)[MONSTER_COUNT] = castle.monsters;
