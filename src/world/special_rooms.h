// The rooms that act by themselves: the trap room floods, the dark room turns the player back.
#pragma once

#include "world/castle_places.h"

void check_special_rooms();

// Shows the trap's frames: called once per column of water (hold_ms 0) and once with the
// drowning message up (hold_ms 1000, the time the picture stays). Installed by whoever draws;
// nullptr (the default) shows nothing.
extern void (*show_trap_frame)(int hold_ms);

// True when a knight at pixel column x of the trap room stands where it springs.
bool trap_zone_holds(int x);

// Walls in and fills rows 8 and 9 of the trap room, a frame per column of water.
void flood_room();
