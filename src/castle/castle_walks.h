// Walking the castle as the knight would: which rooms and items he can reach with which items
// in hand, and whether every way in and out puts him on open floor.
#pragma once

#include <cstdint>
#include <vector>

#include "castle/castle_changes.h"
#include "castle/castle_model.h"
#include "castle/diagnostics.h"

namespace castlec {

// One round of the walk: what became reachable with everything gathered before it.
struct WalkStep {
    std::vector<int> items;       // item indices picked up or found in this round
    std::vector<Change> changes;  // rewrites done in this round
};

struct WalkResult {
    std::vector<bool> reached = std::vector<bool>(ROOMS + 1, false);  // by room number
    int32_t collected = 0;                                            // item flags
    bool escaped = false;                                             // room 84 entered
    std::vector<WalkStep> steps;
    // Every tile the knight can stand on at the end, room n's row r column c at
    // ((n - 1) * ROWS + r) * COLS + c.
    std::vector<bool> seen_tiles;
};

// Which rewrites may happen (Change bits) and which items the knight never takes.
struct WalkRules {
    int allowed_changes = ALL_CHANGES;
    int32_t withheld_items = 0;
};

// Walks from the start until nothing new can be reached. Every way into a room that the walk
// takes is checked to arrive on floor; errors go to `diagnostics`.
WalkResult walk_castle(const Castle& castle, const WalkRules& rules, Diagnostics& diagnostics);

// All walk checks: the ways in and out with and without each rewrite, every room and item
// reachable, the way out reached, and every guarded place really guarded. Fills `solution`
// with the walk that uses everything.
void check_walks(const Castle& castle, Diagnostics& diagnostics, WalkResult& solution);

}  // namespace castlec
