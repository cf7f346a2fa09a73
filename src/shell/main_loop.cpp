// The main loop and its fixed order of checks.
#include "shell/main_loop.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <unistd.h>

#include "actors/arrow_step.h"
#include "actors/monster_step.h"
#include "display/boxes.h"
#include "shell/end_of_game.h"
#include "shell/fresh_start.h"
#include "display/screen.h"
#include "shell/item_keys.h"
#include "shell/save_keys.h"
#include "shell/settings_keeper.h"
#include "state/game_state.h"
#include "devices/clock.h"
#include "devices/ending.h"
#include "devices/input.h"
#include "devices/sound.h"
#include "shell/startup.h"
#include "items/pickup_search.h"
#include "items/room_descriptions.h"
#include "world/room_change.h"
#include "world/special_rooms.h"

namespace {

constexpr int PASS_REST_MS = 100;
constexpr int ARROW_ORDER[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};

// Nothing changes while paused: no pass runs, and the monster timer's ticks meanwhile are dropped.
BoxResult pause_game()
{
    const bool tick = set_aside_monster_tick();
    const BoxResult how = show_paused();
    restore_monster_tick(tick);
    return how;
}

// The command keys in the order a pass runs them. Every command acts once per press: it acts
// again only after its key has been released. The presses are all read before the first
// command runs, so keys pressed together all act, in this order, whatever the boxes wait for;
// but once the close button has closed a command's box, the rest wait and the quit question
// comes.
struct Command {
    int key;
    int other_key;       // a second way to ask for it, or 0
    BoxResult (*run)();  // the answer of the box it asked; CHOSEN when it asks none
};

BoxResult add_health()
{
    game.health += 100;
    return BoxResult::CHOSEN;
}

BoxResult help_key()
{
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here))
        std::snprintf(here, sizeof here, "%s", "(unknown)");
    return show_help(here, settings_folder().c_str());
}

BoxResult switch_sound()
{
    keep_mute(toggle_mute());
    return BoxResult::CHOSEN;
}

BoxResult search_command()
{
    search_key();
    return BoxResult::CHOSEN;
}

BoxResult look_command()
{
    look_key();
    return BoxResult::CHOSEN;
}

// One arrow key: a step into stairs waits for the key's release before the room changes,
// so that one press takes one flight.
void arrow_key_pass(int arrow)
{
    if (step_arrow(arrow).stairs_met)
        wait_key_release(arrow);
    take_stairs(arrow);
}

const Command COMMANDS[] = {
    {KEY_I, 0, show_inventory},
    {KEY_L, 0, look_command},
    {KEY_SPACE, 0, search_command},
    {KEY_D, 0, cmd_drop},
    {KEY_U, 0, cmd_use},
    {KEY_LSHIFT, 0, cmd_look_item},
    {KEY_RSHIFT, 0, cmd_wear},
    {KEY_F2, 0, load_game},
    {KEY_F1, 0, save_game},
    {KEY_Q, 0, add_health},
    {KEY_P, KEY_FOCUS_LOST, pause_game},
    {KEY_M, 0, switch_sound},
    {KEY_H, 0, help_key},
};
constexpr int COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

// True when the close button closed the box of a command.
bool run_command_keys()
{
    bool pressed[COMMAND_COUNT];
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        // Both ways are taken, so a pause that both asked for comes once.
        const bool second = COMMANDS[i].other_key && key_pressed(COMMANDS[i].other_key);
        pressed[i] = key_pressed(COMMANDS[i].key) || second;
    }
    for (int i = 0; i < COMMAND_COUNT; ++i)
        if (pressed[i] && COMMANDS[i].run() == BoxResult::WINDOW_CLOSED)
            return true;
    return false;
}

// F10, ESC or the close button in play.
bool quit_keys_pressed()
{
    // Each is taken, so one question answers a press of several.
    const bool f10 = key_pressed(KEY_F10);
    const bool esc = key_pressed(KEY_ESC);
    const bool close = key_pressed(KEY_WINDOW_CLOSE);
    return f10 || esc || close;
}

// The close button on the quit question itself answers it: it always leads out.
bool ask_quit() { return confirm_box("Are You Sure That You", "Want To Quit? <Y/N>") != BoxResult::CANCELLED; }

}  // namespace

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

void show_flood()
{
    while (flood_pending()) {
        const int hold_ms = advance_flood();
        draw_screen();
        if (hold_ms > 0)
            pace(hold_ms);
    }
}

bool run_pass(bool box_closed_before)
{
    pass_poll();
    show_position_line(key_down(KEY_T));
    draw_screen();
    for (int arrow : ARROW_ORDER)
        if (key_down(arrow))
            arrow_key_pass(arrow);
    check_special_rooms();
    show_flood();
    if (take_monster_tick())
        monster_step();
    const bool box_closed_by_window = run_command_keys();
    if (game.current_room == castle.places.way_out_room)
        game_over = true;
    // A signal ends the game as the quit question's Y does, without the question.
    if (end_requested())
        return true;
    bool quit = false;
    // Both are read: a quit key held while the close button closed a box asks once.
    const bool quit_keys = quit_keys_pressed();
    if (box_closed_before || box_closed_by_window || quit_keys)
        quit = ask_quit();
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
    // Ended before it began: no window is opened.
    if (end_requested())
        return -1;
    reset_all_modules();
    const int started = init_system();
    if (started < 0)
        return -1;
    if (!start_sound()) {
        allegro_message("Error initialising sound system\n%s\n", allegro_error);
        return 1;
    }
    start_music();
    // A name box closed by the close button goes straight to the quit question; N goes back
    // to the name box, so that no game is played, and no high score kept, under a name
    // shorter than a name may be.
    bool quit = false;
    bool name_box_closed = started == INIT_NAME_BOX_CLOSED;
    while (!quit && !end_requested() && name_box_closed) {
        // As the pass before it would: the close button's press is let go, so that a press at
        // the question, the name box or the end box is a new one.
        pass_poll();
        quit = ask_quit();
        if (!quit)
            name_box_closed = enter_player_name() == BoxResult::WINDOW_CLOSED;
    }
    // A signal at the name box ends the run as that quit does, before a name was taken.
    const bool named = !quit && !end_requested();
    // The introduction closed by the close button: the first pass asks the quit question.
    bool intro_closed = false;
    if (named) {
        note_game_begun();
        intro_closed = show_intro() == BoxResult::WINDOW_CLOSED;
    }
    quit = !named || end_requested();
    while (!quit) {
        pace(PASS_REST_MS);
        quit = end_requested() || run_pass(intro_closed);
        intro_closed = false;
    }
    show_end_screen(decide_outcome(), named);
    finish_keeping_score();
    shutdown_game();
    return 1;
}
