// Every module's state reset from one place, for the start of a game and for the tests.
#include "shell/fresh_start.h"

#include "devices/input.h"
#include "display/screen.h"
#include "state/game_state.h"
#include "world/special_rooms.h"

void reset_all_modules()
{
    reset_flags();
    reset_input();
    reset_screen();
    forget_flood();
}
