// The rooms that act by themselves: the trap room floods, the dark room turns the player back.
#pragma once

#include "world/castle_places.h"

void check_special_rooms();

// True when a knight at pixel column x of the trap room stands where it springs.
bool trap_zone_holds(int x);

// Walls in and fills rows 8 and 9 of the trap room, a frame per column of water.
void flood_room();
