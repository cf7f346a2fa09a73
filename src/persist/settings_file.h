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

// The settings of the file (defaults when it is missing); each fault is said in one line on
// stderr naming the file. A file that exists and cannot be read, or is not a regular file,
// or is over 64 KB, gives the defaults with one line saying so.
Settings read_settings(const std::string& path);

// Writes the file whole or not at all: a temporary file beside it, flushed, then renamed over
// it (the folder is made first). False when any step fails.
bool write_settings(const std::string& path, const Settings& settings);
