// F1 and F2: saving and loading the game, each asked first in a box.
#pragma once

#include "display/boxes.h"

// Each answers as its box did: CHOSEN when it went ahead, CANCELLED when it did not,
// WINDOW_CLOSED when the close button closed its box.
//
// Writes the running game, asking first when a saved game exists. Reports on the message
// lines: "Game Saved Successful!", or "Unable To Save Game!" with the old file untouched.
// Once a replay has run out, the save goes to its private folder and says
// REPLAY_SAVE_MESSAGE instead.
BoxResult save_game();
extern const char REPLAY_SAVE_MESSAGE[];

// Replaces the running game with the saved one after asking. A file that is missing reports
// "There Is No Saved Game To Load!"; one that is unreadable, short, long or holds values
// play cannot produce reports "The Saved Game Is Damaged!"; both leave the game unchanged.
BoxResult load_game();
