// The player's step: walk animation, the 16-pixel step, the creep up to what blocks it, and
// the attack on a monster run into.
#pragma once

constexpr int STEP = 16;

void move_player(int dir);
void advance_walk_frame();

// First frame of the walk band of a facing: up 0, right 2, down 4, left 6.
int walk_band_start(int dir);
