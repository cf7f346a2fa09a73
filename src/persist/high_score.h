// The best score and its holder, kept in "hiscore.dat" (in the player's folder) from run to run.
#pragma once

#include <cstddef>

// The unpacked length of the file: the holder's 20 bytes and the score's 4.
constexpr size_t HIGH_SCORE_STREAM_BYTES = 24;

// Fills the high score from the file. A missing, unreadable, short or long file, or a name
// holding bytes the font cannot show, gives "Sir Gorvil" with 121.
void read_high_score(const char* filename = nullptr);

// Keeps a game's score the moment it is known. Under a lock on the file's folder the file is
// read again, and it is replaced only when score is strictly better than what it holds now
// (a missing file holds nothing; a damaged one is first kept beside as "<file>.bad", no more
// of it than the largest good file holds). A file that exists but cannot be read, is not a
// regular file, or may not be replaced (a link of someone else's, a file of another user:
// see file_to_replace in devices/kept_file.h) is never replaced: stderr says why. Afterwards the game's high score is the best of the file and the game. False when
// the best score could not be kept.
bool keep_high_score(int score, const char* holder, const char* filename = nullptr);

enum class KeepResult { kept, failed, lock_busy };

// The same, waiting at most wait_ms for another copy's lock on the folder (a negative wait:
// as long as it takes): lock_busy when the lock stayed held, and nothing was read or written.
KeepResult keep_high_score_within(int score, const char* holder, int wait_ms, const char* filename = nullptr);
