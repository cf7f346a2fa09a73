// One call that puts every module's own state back as a new game finds it.
#pragma once

// For a new game (the top of init_system) and for the tests (reset_game): the records that
// belong to one game. The game's flags, the keyboard's polls and taken keys (devices/input.h),
// the screen's switches (display/screen.h), the trap's flood (world/special_rooms.h), the
// monster timer's flag (devices/clock.h), the score keeping (shell/end_of_game.h) and the note
// of a write that hit the file-size limit (persist/packed_file.h). The game's records are
// start_new_game's (state/new_game.h). The wiring of a run (the real keyboard, the display, a
// harness's hooks, the sound's switch, a recording or a replay) stays.
void reset_all_modules();
