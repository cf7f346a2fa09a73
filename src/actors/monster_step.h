// The monsters: one step of the current room's monsters (a new game's set-up is in
// state/new_game.h).
#pragma once

// The living monsters of the room turn to the player and animate; monsters 0..7 close in
// by 8 pixels on each axis and strike when a move would touch him. One strike per step.
void monster_step();

// The facing (0 up, 1 down, 2 left, 3 right) of a monster at offset (dx, dy) from the player.
int monster_facing(int dx, int dy);
