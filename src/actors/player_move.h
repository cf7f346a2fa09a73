// The player's step: walk animation, the 16-pixel step, the creep up to what blocks it, and
// the attack on a monster run into.
#pragma once

constexpr int STEP = 16;

void move_player(int dir);
