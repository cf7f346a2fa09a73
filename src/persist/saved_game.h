// F1 and F2: keeping one game in "dravnor.sav" and bringing it back.
#pragma once

// Writes the running game, asking first when a saved game exists. Reports on the message
// lines: "Game Saved Successful!", or "Unable To Save Game!" with the old file untouched.
void save_game();

// Replaces the running game with the saved one after asking. A file that is missing reports
// "There Is No Saved Game To Load!"; one that is unreadable, short, long or holds values
// play cannot produce reports "The Saved Game Is Damaged!"; both leave the game unchanged.
void load_game();

// Reads and checks a saved game and, only when all of it is sound, puts it into the running
// game. False when the file was refused.
bool load_saved_game_file(const char* path);
