// Where the game's read-only data files (dravnor.dat, data.dat, the sounds, lost.mid,
// patches.dat) are found. The installed game's launcher names their folder in the
// environment variable DRAVNOR_DATA_DIR and starts the game in the player's own folder;
// without it the files are opened by their bare names from the working directory, as in
// the build's game folder. The game never writes into the data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The name to open one data file by: "<folder>/<name>" when DRAVNOR_DATA_DIR names a
// folder, else `name` itself. Read afresh at each call.
std::string data_path(const char* name);

// The library setting that gives the MIDI synthesiser the data folder's patches.dat
// ("patches = <folder>/patches.dat\n"), to be added to the [sound] section. Empty when no
// folder is named (the library then looks beside the executable). A folder whose name the
// library cannot take as it is (a '#', which it reads as an object inside a resource file,
// a control character, a leading blank) is reached through a link "patches.dat" made in a
// fresh temporary folder, removed by remove_patches_link (or at exit).
std::string patches_setting();
// Removes the link once the synthesiser has loaded its instruments; nothing when none was made.
void remove_patches_link();

// The game's own files, each named here once: the castle among the data files, the saved
// game and the high score among the player's.
constexpr char CASTLE_FILE[] = "dravnor.dat";
constexpr char SAVED_GAME_FILE[] = "dravnor.sav";
constexpr char HIGH_SCORE_FILE[] = "hiscore.dat";

// The name to open each by (data_path or player_path of it): the one place that chooses it.
std::string castle_path();
std::string saved_game_path();
std::string high_score_path();

// Where the player's own files (the saved game, the high score) are kept: the working directory,
// or the folder given to set_player_folder (a replay's private copy). The name to open one
// of them by.
std::string player_path(const char* name);
// Empty gives the working directory back.
void set_player_folder(const std::string& folder);

// A castle other than the shipped one keeps its files in a folder of its own under the
// player's folder ("kept/NAME"; empty for the shipped castle, whose files stay where they
// always were). castle_kept_name is where a kept file ("dravnor.sav", "hiscore.dat") goes,
// relative to the player's folder: the best score of a castle is named by its identity.
void set_castle_kept_folder(const std::string& folder);
// True while a castle of its own keeps its files (a castle folder is set).
bool castle_keeps_own_files();
std::string castle_kept_name(const char* name);
// The best score's file of a castle whose files are kept in kept_folder (empty: the shipped
// castle's hiscore.dat), known by its identity.
std::string castle_high_score_path(const std::string& kept_folder, uint32_t identity);
// Makes the castle's folder under `base` (the player's folder, empty for the working
// directory), readable by the player alone; false when it cannot be made.
bool make_castle_kept_folder(const std::string& base);

// For the tests: the patches link removed, the player's files in the working directory.
void reset_data_folders();

// What is under a name, looked at without opening it (opening a FIFO waits for a writer):
// the game reads only regular files, and refuses anything else at once. A name that
// cannot be looked at counts as missing.
enum class FileKind { missing, regular, other };
FileKind file_kind(const char* path);

// Why a data file cannot be read, naming the cause, or empty when it opens for reading:
// "the file is missing", "it is not a regular file" (a folder, a FIFO, a device: refused
// without opening it), or what the system said when the name could not be looked at or the
// file not opened ("cannot be opened: Permission denied"; "cannot be reached: Permission
// denied" when a folder on its way may not be searched). Whether its bytes are a packed file
// is for its reader to say.
std::string data_file_unreadable(const char* path);

// The library's own settings files, which it reads as it starts (beside the program, in
// $ALLEGRO, in the home folder, in /etc): the names it looks for.
std::vector<std::string> library_setting_files();
