// The player's settings for this run: read at the start, the command line over them, and
// written when the player changes one (F11, Alt+Enter or the manager's fullscreen; M).
#pragma once

#include <string>

#include "shell/options.h"

// Reads the settings file and chooses the display and the sound by it; an option of the
// command line wins for this run (and is not written). A replay reads them and never writes.
void apply_settings(const Options& options);

// The player muted or unmuted the sound: kept when it changed.
void keep_mute(bool muted);

// The folder of the settings file, for the help box ("" when there is none).
std::string settings_folder();

// For the tests: no settings file known, nothing written (what apply_settings chose in the
// display and the sound is theirs to reset).
void reset_settings_keeper();
