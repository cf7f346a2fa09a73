// Every module's state reset from one place: a game's for the start of a game and for the
// tests, the run's wiring for the tests.
#include "shell/fresh_start.h"

#include "devices/clock.h"
#include "devices/data_files.h"
#include "devices/kept_file.h"
#include "devices/desktop.h"
#include "devices/display_mode.h"
#include "devices/ending.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "devices/random.h"
#include "devices/recording.h"
#include "devices/sound.h"
#include "display/screen.h"
#include "persist/packed_file.h"
#include "shell/castle_choice.h"
#include "shell/end_of_game.h"
#include "shell/recording_session.h"
#include "shell/settings_keeper.h"
#include "shell/startup.h"
#include "state/game_state.h"
#include "world/special_rooms.h"

void reset_all_modules()
{
    reset_flags();
    reset_input();
    reset_screen();
    forget_flood();
    forget_monster_tick();
    reset_end_of_game();
    reset_write_notes();
}

void reset_run_wiring()
{
    // The session first: it ends its recording or replay through the recording device.
    reset_recording_session();
    reset_recording();
    reset_settings_keeper();
    reset_startup();
    reset_display_mode();
    reset_desktop();
    reset_presenter();
    reset_sound();
    reset_keyboard_wiring();
    reset_clock();
    reset_random();
    reset_data_folders();
    reset_castle_choice();
    reset_ending();
}
