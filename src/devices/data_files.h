// Where the game's read-only data files (dravnor.dat, data.dat, the sounds, lost.mid,
// patches.dat) are found. The installed game's launcher names their folder in the
// environment variable DRAVNOR_DATA_DIR and starts the game in the player's own folder;
// without it the files are opened by their bare names from the working directory, as in
// the build's game folder. The game never writes into the data folder.
#pragma once

#include <string>

// The name to open one data file by: "<folder>/<name>" when DRAVNOR_DATA_DIR names a
// folder, else `name` itself. Read afresh at each call.
std::string data_path(const char* name);

// The library setting that gives the MIDI synthesiser the data folder's patches.dat
// ("patches = <folder>/patches.dat\n"), to be added to the [sound] section. Empty when no
// folder is named (the library then looks beside the executable) or when the folder's
// name cannot stand on one setting line.
std::string patches_setting();
