// The best score and its holder, kept in "hiscore.dat" from run to run.
#pragma once

// Fills the high score from the file; a missing or damaged file gives "Sir Gorvil" with 121.
void read_high_score(const char* filename = "hiscore.dat");

// Writes the high score; false when the file could not be written.
bool write_high_score(const char* filename = "hiscore.dat");
