// One call that puts every module's own state back as a new game finds it, and one that
// gives the tests a fresh run.
#pragma once

// For a new game (game_main, before init_system) and for the tests (reset_game): the records that
// belong to one game. The game's flags, the keyboard's polls and taken keys (devices/input.h),
// the screen's switches (display/screen.h), the trap's flood (world/special_rooms.h), the
// monster timer's flag (devices/clock.h), the score keeping (shell/end_of_game.h) and the note
// of a write that hit the file-size limit (persist/packed_file.h). The game's records are
// start_new_game's (state/new_game.h).
//
// The run's wiring stays: the command line sets some of it before init_system (the settings'
// display choice and mute, a recording or a replay laid over the keyboard and the time, its
// private player folder, its figures), the start-up the rest (the end signals, the display,
// its X connection and the presenter's surfaces, the real keyboard, the sound, the timer, the
// random seed), and a harness its own hooks and stand-ins.
void reset_all_modules();

// For the tests only, before each test: every record of the run's wiring released through its
// module's own finishing (a recording session finished as by a run that played no game, a
// replay ended, the graphics mode closed, the X connection closed, the sound removed, the
// timer stopped, the end signals given back) and back to what the program starts with. The
// records of a game are reset_all_modules'.
void reset_run_wiring();
