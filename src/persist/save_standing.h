// Where a saved game's knight and monsters stand: only on tiles a body can stand on, and only
// where a walk can have brought them.
#pragma once

#include "persist/saved_fields.h"

// Null when the knight and every monster that moves stand where play can leave them: on tiles
// that hold a body (floor, a search spot, ground, or an item's letter: a drop beside a monster
// or under the knight's arrival by stairs), joined over such tiles to where the walk of the
// castle with every way open puts the knight in his room (for a castle whose walk leads out)
// or to the monster's own place in its room; otherwise what does not. For a monster that is
// every tile under its box; for the knight, the first tile his step looks at (the top left),
// since an item picked up or the door opened there lets him onto walls beside it. The
// positions are taken as the other checks passed them (within the grid, in pixels or tiles).
const char* standing_fault(const SavedGame& saved);
