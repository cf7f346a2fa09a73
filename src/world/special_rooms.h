// The rooms with rules of their own: the trap room floods, the dark room turns the player back
// and its door opens with the Key, the start room's gate stays sealed.
#pragma once

#include "state/castle_record.h"

// The knight's step runs into a door tile of the current room: the dark room's door opens
// with the Key (its two tiles become floor, and he walks through), else "The Door Is
// Locked!"; the start room's gate is "Magically Sealed". True when the door stops him.
bool door_blocks_knight();

// Springs the trap (the game is lost there and then; the flood is left pending for the
// main loop to show) and turns back a player without the Lamp from the dark room.
void check_special_rooms();

// True when a knight at pixel column x of the trap room stands where it springs (the saved
// game's check and the castle compiler's walk ask it too, of the places they hold).
inline bool trap_zone_holds(int x, const CastlePlaces& places = castle.places)
{
    return x >= places.trap_min_x && x <= places.trap_max_x;
}

// The sprung trap's flood, shown a frame at a time by whoever draws. Each advance_flood makes
// the next frame: the warning alone, then walls in rows 8 and 9 and one more column of water
// a frame (ten), then "You Drowned!". It returns how long that frame stays up in ms (1000
// for the last, 0 for the others); flood_pending turns false with the last.
bool flood_pending();
int advance_flood();
// Makes every frame left at once, for walks of the castle that show nothing.
void finish_flood();
// Drops a pending flood unplayed (a walk putting back an earlier state).
void forget_flood();
