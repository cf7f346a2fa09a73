// The one way the player's kept files (the saved game, the high score, the settings, a
// recording) are opened, replaced and cleaned up after, and the rule for the player's folders:
// a file is replaced only by a whole new one renamed over it, never through a link of someone
// else's nor into a folder others can write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The folder that holds a file: what comes before its last '/', "/" or "." (a bare name).
std::string folder_of_file(const std::string& path);

// Opens a file for reading without ever waiting (a FIFO without a writer would hold the open
// for ever): a descriptor, or -1 with errno (EINVAL for anything but a regular file).
int open_regular_file(const char* path);

// Why a folder of the player's may not hold his files: empty when it is a folder that he
// owns and that nobody else may write into (a group of his own aside), reached through no
// link but his own or the system's; else the reason, as "the folder belongs to another user".
std::string player_folder_fault(const std::string& folder);

// The name a write of path replaces: path itself, or the end of its chain of links when each
// link is the player's and the file it ends at lies in a folder of his (player_folder_fault).
// Empty when so (target set), else why the file may not be replaced.
std::string file_to_replace(const char* path, std::string& target);

// A file being replaced: a temporary file of its own beside the file it replaces
// ("<file>.new-<pid>-XXXXXX", made by mkstemp: two writers never share one).
struct Replacement {
    std::string target;  // the name renamed over (see file_to_replace)
    std::string fresh;   // the temporary file
    int fd = -1;
};

// Makes the temporary file, with the rights of the file it replaces (else 0666 less the
// umask). Empty when made, else why not (nothing is made then).
std::string begin_replacement(const char* path, Replacement& r);

// Writes the bytes into the temporary file, flushes and closes it, reads it back (the bytes
// must come back as they were, and `check`, when given, must take the file), then renames it
// over the target and flushes the folder: the last rename wins whole. False when any step
// fails: the old file is then as it was and the temporary file is gone.
bool finish_replacement(Replacement& r, const std::vector<uint8_t>& bytes,
                        const std::function<bool(const char* written)>& check = nullptr);

// Gives up a replacement begun: the temporary file is removed, the old file stays.
void abandon_replacement(Replacement& r);

// begin_replacement and finish_replacement at once.
bool replace_file(const char* path, const std::vector<uint8_t>& bytes,
                  const std::function<bool(const char* written)>& check = nullptr);

// Keeps a damaged file beside itself as "<file>.bad" (beside the end of a link of the
// player's), at most its first keep_bytes (what the largest good file holds), through
// replace_file; the damaged file itself stays until the caller replaces it. Empty when kept
// (kept names the copy, bytes its length and was how long the damaged file was), else why not.
struct SetAside {
    std::string kept;
    size_t bytes = 0;
    long long was = 0;
};
std::string set_aside_damaged_file(const char* path, size_t keep_bytes, SetAside& aside);

// From now on a write to a closed pipe (PIPE) and one past the file-size limit (XFSZ) fail,
// as one to a full disk does, instead of ending the program: at the program's start
// (claim_end_signals), and at every replacement begun, for the programs that never start so.
void ignore_write_signals();

// True once a write of this game failed on the file-size limit (see ignore_write_signals).
bool write_hit_size_limit();

// As a new game finds it: no write has hit the file-size limit.
void reset_write_notes();

// True when name is "<prefix><pid>-XXXXXX" (six characters of mkstemp's) and that process is
// gone: what a killed writer left. A live process, or one this user may not signal, is not.
bool left_by_gone_writer(const char* name, const char* prefix);

// Removes the temporary files that replacements of path (through its links) left when their
// writer was killed: only names of the writer's own pattern whose process is gone, and only
// regular files of this user. How many were removed.
int remove_stale_temporary_files(const char* path);
