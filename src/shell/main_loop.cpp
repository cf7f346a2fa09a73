// The main loop and its fixed order of checks.
#include "shell/main_loop.h"

#include <allegro.h>

#include "actors/arrow_step.h"
#include "actors/monster_step.h"
#include "display/boxes.h"
#include "shell/end_of_game.h"
#include "display/screen.h"
#include "items/item_commands.h"
#include "items/pickup_search.h"
#include "items/room_descriptions.h"
#include "persist/saved_game.h"
#include "state/game_state.h"
#include "devices/clock.h"
#include "devices/input.h"
#include "devices/sound.h"
#include "shell/startup.h"
#include "world/special_rooms.h"

namespace {

constexpr int PASS_REST_MS = 100;
constexpr int ARROW_ORDER[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};

void run_command_keys()
{
    if (key_down(KEY_I))
        show_inventory();
    if (key_down(KEY_L))
        look_room();
    if (key_down(KEY_SPACE))
        search_here();
    if (key_down(KEY_D))
        cmd_drop();
    if (key_down(KEY_U))
        cmd_use();
    if (key_down(KEY_LSHIFT))
        cmd_look_item();
    if (key_down(KEY_RSHIFT))
        cmd_wear();
    if (key_down(KEY_F2))
        load_game();
    if (key_down(KEY_F1))
        save_game();
    if (key_down(KEY_Q))
        game.health += 100;
}

}  // namespace

bool run_pass()
{
    pass_poll();
    draw_screen();
    for (int arrow : ARROW_ORDER)
        if (key_down(arrow))
            handle_arrow(arrow);
    check_special_rooms();
    if (take_monster_tick())
        monster_step();
    run_command_keys();
    if (game.current_room == WAY_OUT_ROOM)
        game_over = true;
    bool quit = false;
    if (key_down(KEY_F10) || key_down(KEY_ESC))
        quit = confirm_box("Are You Sure That You", "Want To Quit? <Y/N>");
    return quit || game_over;
}

int decide_outcome()
{
    if (!game_over)
        return OUTCOME_QUIT;
    return (game.health <= 0 || player_drowned) ? OUTCOME_DIED : OUTCOME_ESCAPED;
}

int game_main()
{
    if (init_system() < 0)
        return -1;
    if (!start_sound()) {
        allegro_message("Error initialising sound system\n%s\n", allegro_error);
        return 1;
    }
    start_music();
    show_intro();
    bool quit = false;
    while (!quit) {
        pace(PASS_REST_MS);
        quit = run_pass();
    }
    show_end_screen(decide_outcome());
    shutdown_game();
    return 1;
}
