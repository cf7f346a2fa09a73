// The rooms that act by themselves: the trap room floods, the dark room turns the player back.
#pragma once

constexpr int TRAP_ROOM = 82;
constexpr int DARK_ROOM = 68;
constexpr int WAY_OUT_ROOM = 84;
constexpr int START_ROOM = 1;

void check_special_rooms();

// True when a knight at pixel column x of the trap room stands where it springs.
bool trap_zone_holds(int x);

// Walls in and fills rows 8 and 9 of the trap room, a frame per column of water.
void flood_room();
