// The two tests that decide whether a 32 x 32 box may stand somewhere.
#pragma once

constexpr int ACTOR_MONSTER = 0;
constexpr int ACTOR_PLAYER = 1;

// True when the current room's tiles block a box at pixel (x, y). For the player the first
// solid tile met also acts: doors, the gate, stairs and item pick-ups.
bool check_tile_collision(int actor, int x, int y);

// True when a player box at (x, y) touches an active monster of the current room; the
// Vampire and the Fairies say that they block the way.
bool check_monster_contact(int x, int y);
