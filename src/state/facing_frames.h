// The frames of the sprite sheets by facing, the knight's and every monster's alike: a band of
// two walk frames for each facing.
#pragma once

#include "state/game_state.h"

constexpr int WALK_BAND_FRAMES = 2;

// First frame of the walk band of a facing: up 0, right 2, down 4, left 6.
constexpr int walk_band_start(int dir)
{
    switch (dir) {
    case DIR_UP: return 0;
    case DIR_RIGHT: return 2;
    case DIR_DOWN: return 4;
    default: return 6;
    }
}

constexpr bool in_walk_band(int dir, int frame)
{
    return frame >= walk_band_start(dir) && frame < walk_band_start(dir) + WALK_BAND_FRAMES;
}

// The first frame facing down: the knight of a new game, his icon, a monster's portrait.
constexpr int FACING_DOWN_FRAME = walk_band_start(DIR_DOWN);
