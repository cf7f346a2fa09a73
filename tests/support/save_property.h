// What every state of play keeps: the game's invariants, and a saved game that loads back as
// it was. Used by the player program's test, the soak, the fuzz target and the bit flips.
#pragma once

#include <string>

#include "state/game_state.h"

// Empty when the running game keeps its invariants: carried_count is the count of carried
// (at most 6) and worn lies within it; every item lying in a room shows as its letter in
// exactly one tile, there, and a carried or hidden one nowhere; every monster is in its own
// room or driven off (room -1, at -1, -1); the monsters of the current room stand in pixels
// within it, the others in tiles; rooms_visited counts the visited flags. Else what broke.
std::string game_invariant_fault();

// Empty when the stream F1 would write now passes the load check and, applied to fresh (a new
// game of the same castle), saves back as the same stream with the same monsters' rooms and
// the invariants kept. The running game is left as it was.
std::string save_round_trip_fault(const GameState& fresh);
