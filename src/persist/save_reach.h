// What play can have reached in the loaded castle, given what a saved game shows of the ways
// it opened: the rooms and the places of the items, from the castle's walk (castle/castle_walks.h)
// with only the openings the saved tiles show made and only the creatures it shows driven off
// gone.
#pragma once

#include <cstdint>
#include <vector>

struct SaveReach {
    std::vector<bool> rooms;  // by room number; the dark room and its way back counted when a reached room leads in
    int32_t items = 0;        // items whose place at a new game (or hiding room's search spot) is reached
    bool escaped = false;     // the way out reached
    // The tiles the knight can stand on, room n's row r column c at ((n - 1) * ROOM_ROWS + r) *
    // ROOM_COLS + c; a room the dark room sends a knight without the Lamp back to also has
    // those of the dark room's places.
    std::vector<bool> tiles;
};

// `changes` as castle/castle_changes.h counts them; `gates_gone`: bit 0 the Vampire, bit 1 the
// first Fairy, bit 2 the second. Kept per castle, so each combination is walked once.
const SaveReach& save_reach(int changes, int gates_gone);
