// Keeping one game in "dravnor.sav" and bringing it back (the F1 and F2 keys ask first).
#pragma once

#include <string>

#include "persist/save_format.h"

std::string save_file();

// A game that ended in this pass (drowned, killed, or escaped into room 84) is over: the end
// box follows, and nothing may be saved or loaded in between.
bool game_has_ended();

// Anything under the save file's name counts (a FIFO too, which the read then refuses).
bool saved_game_exists();

// Writes the running game (a castle of its own marks it as its own). Reports on the message
// lines: saved_message ("Game Saved Successful!" unless given), or "Unable To Save Game!" with
// the old file untouched.
void write_saved_game(const char* saved_message = nullptr);

// Replaces the running game with the saved one: "Game Loaded Successful!", or, for a file
// that is unreadable, short, long or holds values play cannot produce, "The Saved Game Is
// Damaged!" with the game unchanged; for a save of another castle or of an earlier edit of
// this one (castle_keeps_own_files, CASTLE_MARK_BYTES) "The Saved Game Is Of Another Castle,"
// "Or Of An Earlier Edit Of This One!", the game unchanged and the file left as it is.
void read_saved_game();

// Reads and checks a saved game and, only when all of it is sound, puts it into the running
// game. False when the file was refused.
bool load_saved_game_file(const char* path);
