// The best score and its holder, kept in "hiscore.dat" from run to run.
#pragma once

// Fills the high score from the file. A missing, unreadable, short or long file, or a name
// holding bytes the font cannot show, gives "Sir Gorvil" with 121.
void read_high_score(const char* filename = "hiscore.dat");

// Replaces the file with the high score; false when it could not be written, and the old
// file is then as it was.
bool write_high_score(const char* filename = "hiscore.dat");
