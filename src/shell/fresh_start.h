// One call that puts every module's own state back as a new game finds it.
#pragma once

// The three flags beside the game's records, the keyboard (devices/input.h) and the screen
// (display/screen.h). The game's records are start_new_game's (state/new_game.h); the wiring
// of a run (the real keyboard, the display, a harness's hooks, the sound's switch) stays.
void reset_all_modules();
