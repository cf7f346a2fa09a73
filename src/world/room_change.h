// Leaving rooms across their edges and by stairs, and what entering a room sets going.
#pragma once

#include "state/game_state.h"

// Enters room n (1..84): empties the messages, swaps the active monsters and counts the
// room when it is new. The caller places the player. Any other n is refused.
void enter_room(int n);

// The monsters of a room as it is left (into tiles, inactive) and entered (into pixels,
// active); the dead stay dead. See world/monster_units.h.
void deactivate_room_monsters(int room);
void activate_room_monsters(int room);

// The rule of the edge exits, for a box with its corner at (x, y) and the exit slot of an edge
// (EXIT_UP, EXIT_DOWN, EXIT_RIGHT, EXIT_LEFT): whether it stands at that edge, so that a step
// towards it takes the exit ...
constexpr bool at_exit_edge(int exit_slot, int x, int y)
{
    switch (exit_slot) {
    case EXIT_LEFT: return x < 1;
    case EXIT_RIGHT: return x >= LAST_BOX_X;
    case EXIT_UP: return y < 1;
    default: return y >= LAST_BOX_Y;
    }
}
// ... and where it stands in the next room once across: at the far edge, the other coordinate
// kept. The castle compiler's walk goes by both.
struct BoxCorner {
    int x, y;
};
constexpr BoxCorner across_exit_edge(int exit_slot, BoxCorner at)
{
    switch (exit_slot) {
    case EXIT_LEFT: return {LAST_BOX_X, at.y};
    case EXIT_RIGHT: return {0, at.y};
    case EXIT_UP: return {at.x, LAST_BOX_Y};
    default: return {at.x, 0};
    }
}

// For one direction held: the exit across the room's edge, before the step ...
void take_edge_exit(Direction dir);
// ... and the stairs the step ran into (stair_touch), after it, the knight then facing away
// from them. The main loop waits for the direction's release before it, so that one press
// takes one flight.
void take_stairs(Direction dir);

// What stair_touch holds: no stairs, or the stairs whose room is in exit slot
// EXIT_STAIR_M ('m' tiles) or EXIT_STAIR_N ('n' tiles).
constexpr int STAIR_NONE = 0;
constexpr int STAIR_M = 1;
constexpr int STAIR_N = 2;
int stair_exit_slot(int touched);
