// The places in the castle that the game's rules name, as castlec checks them: the game's own
// list, and what only the castle's checks need beside it.
#pragma once

#include "world/castle_places.h"

namespace castlec {

// The Wand's middle rows of room 67 end in blanks in the hidden column 24. With an exit east a
// knight could drop an item there and never reach it; so room 67 has none, and he may step
// into that column.
constexpr int WAND_A_HIDDEN_ROW_A = WAND_A_FIRST_ROW + 1;
constexpr int WAND_A_HIDDEN_ROW_B = WAND_A_FIRST_ROW + 2;

}  // namespace castlec
