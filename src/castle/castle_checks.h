// Checks of single rooms and of the exits between them, which need no walking.
#pragma once

#include "castle/castle_model.h"
#include "castle/diagnostics.h"

namespace castlec {

// The castle has rooms, and no exit leads into a room slot it leaves unused.
void check_all_rooms_present(const Castle& castle, Diagnostics& diagnostics);

// The places that the game's rules name: the start, the gate, the rewritten rows, the dark
// room's door, the trap corridor, the search spots, the items' and monsters' tiles, no blank
// in the never-drawn row 18 and column 24, the way out.
void check_fixed_places(const Castle& castle, Diagnostics& diagnostics);

// Edge exits come back the way they went; stairs have partners at the same tiles.
void check_exits(const Castle& castle, Diagnostics& diagnostics);

}  // namespace castlec
