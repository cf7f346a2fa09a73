// The player's settings, kept from run to run in a small text file a person can edit:
// $XDG_CONFIG_HOME/dravnor/settings (by default ~/.config/dravnor/settings).
//
//   # dravnor settings
//   fullscreen no      (yes: the whole screen; no: a window)
//   scale auto         (1 to 8: a whole scale where it fits; fit: the largest picture that
//                       fits; auto: fit on the whole screen, and in a window where no whole
//                       scale above 1 fits)
//   mute no            (yes: no music nor sounds)
#pragma once

#include <string>
#include <vector>

#include "devices/window_fit.h"  // SCALE_AUTO, SCALE_FIT

struct Settings {
    bool fullscreen = false;
    bool fullscreen_given = false;  // the file says; else the desktop decides
    int scale = SCALE_AUTO;         // SCALE_AUTO, SCALE_FIT or a whole scale
    bool muted = false;
    std::string in_use;  // written as a comment: the picture shown as the file is written
};

// Reads the text of a settings file. Every line that is neither blank, a comment ('#') nor one
// of the lines above leaves the settings as they were and adds one fault ("line N: why").
Settings parse_settings(const std::string& text, std::vector<std::string>& faults);

// The text of a settings file holding the settings.
std::string format_settings(const Settings& settings);

// Where the settings file is: $XDG_CONFIG_HOME/dravnor/settings when that is an absolute
// folder, else $HOME/.config/dravnor/settings; empty without either.
std::string settings_path();

// Why the folder of the settings file may not hold it (see player_folder_fault in
// devices/kept_file.h): empty when it may, or does not exist yet.
std::string settings_folder_fault(const std::string& path);

// The settings of the file (defaults when it is missing); each fault is said in one line on
// stderr naming the file. A file that exists and cannot be read, or is not a regular file,
// or is over 64 KB, or lies in a folder refused by settings_folder_fault, gives the defaults
// with one line saying so.
Settings read_settings(const std::string& path);

// Writes the file whole or not at all through the kept files' writer (replace_file: beside
// it, read back, flushed, renamed over it, its folder flushed, the old file's rights kept);
// the folder is made first, private to the player. False when any step fails or the folder
// is refused.
bool write_settings(const std::string& path, const Settings& settings);
