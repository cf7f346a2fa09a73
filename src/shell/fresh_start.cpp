// Every module's state reset from one place, for the start of a game and for the tests.
#include "shell/fresh_start.h"

#include "devices/clock.h"
#include "devices/input.h"
#include "display/screen.h"
#include "persist/packed_file.h"
#include "shell/end_of_game.h"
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
