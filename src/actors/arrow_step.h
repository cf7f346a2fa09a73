// One held direction's share of a pass, in the main loop's order: the edge exit, one step,
// the stairs. The main loop, datacheck's walk of the castle and the player program all go
// through it, so they move the knight alike.
#pragma once

#include "state/game_state.h"

struct ArrowStep {
    int room;            // the room the step was taken in, after any edge exit
    int from_x, from_y;  // where the step started
    int to_x, to_y;      // where it ended, before any stairs took the knight elsewhere
    bool stairs_met;     // the step ran into stairs (taken by take_stairs)
};

// The edge exit and the step, leaving any stairs met to take_stairs: the main loop waits
// between the two for the direction's release.
ArrowStep step_arrow(Direction dir);

// step_arrow and take_stairs at once, for the walks that wait for nothing.
ArrowStep handle_arrow(Direction dir);
