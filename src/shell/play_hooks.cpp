// What the rules leave to the edge: drawing the trap's frames and waiting for key releases.
#include "shell/play_hooks.h"

#include "devices/clock.h"
#include "devices/input.h"
#include "display/screen.h"
#include "items/pickup_search.h"
#include "items/room_descriptions.h"
#include "world/room_change.h"
#include "world/special_rooms.h"

namespace {

void draw_trap_frame(int hold_ms)
{
    draw_screen();
    if (hold_ms > 0)
        pace(hold_ms);
}

}  // namespace

void install_play_hooks()
{
    show_trap_frame = draw_trap_frame;
    before_stairs = wait_key_release;
}

void search_key()
{
    search_here();
    wait_key_release(KEY_SPACE);
}

void look_key()
{
    look_room();
    wait_key_release(KEY_L);
}
