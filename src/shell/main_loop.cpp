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
#include "shell/pass_commands.h"
#include "shell/save_keys.h"
#include "shell/settings_keeper.h"
#include "state/game_state.h"
#include "devices/clock.h"
#include "devices/display_mode.h"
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

// Nothing changes while paused: no pass runs, and the monster timer's ticks meanwhile are dropped.
BoxResult pause_game()
{
    const bool tick = set_aside_monster_tick();
    const BoxResult how = show_paused();
    restore_monster_tick(tick);
    return how;
}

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
    char picture[100];
    describe_display(picture, sizeof picture);
    return show_help(here, settings_folder().c_str(), picture);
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

// What each command runs: the answer of the box it asked, CHOSEN when it asks none.
struct CommandRun {
    Command command;
    BoxResult (*run)();
};

// clang-format off
constexpr CommandRun COMMAND_RUNS[] = {
    {Command::INVENTORY,  show_inventory},
    {Command::LOOK,       look_command},
    {Command::SEARCH,     search_command},
    {Command::DROP,       cmd_drop},
    {Command::USE,        cmd_use},
    {Command::LOOK_ITEM,  cmd_look_item},
    {Command::WEAR,       cmd_wear},
    {Command::LOAD,       load_game},
    {Command::SAVE,       save_game},
    {Command::ADD_HEALTH, add_health},
    {Command::PAUSE,      pause_game},
    {Command::SOUND,      switch_sound},
    {Command::HELP,       help_key},
};
// clang-format on

constexpr bool runs_in_command_order()
{
    int i = 0;
    for (const CommandRun& c : COMMAND_RUNS)
        if (c.command != static_cast<Command>(i++))
            return false;
    return i == COMMAND_COUNT;
}
static_assert(runs_in_command_order(), "a run for every command, in the order of Command");

// The directions held, in their order. A step into stairs waits for the direction's release
// before the room changes, so that one press takes one flight; the wait polls, so the
// directions after it are read anew.
void step_held_directions(PassCommands& asks)
{
    for (Direction dir : STEP_ORDER) {
        if (!asks.held[dir])
            continue;
        if (step_arrow(dir).stairs_met) {
            wait_direction_release(dir);
            read_held(asks);
        }
        take_stairs(dir);
    }
}

// The commands pressed, in their order, whatever the boxes wait for; but once the close button
// has closed a command's box, the rest wait and the quit question comes. True then.
bool run_commands(const PassCommands& asks)
{
    for (int i = 0; i < COMMAND_COUNT; ++i)
        if (asks.pressed[i] && COMMAND_RUNS[i].run() == BoxResult::WINDOW_CLOSED)
            return true;
    return false;
}

// The close button on the quit question itself answers it: it always leads out.
bool ask_quit() { return confirm_box("Are You Sure That You", "Want To Quit? <Y/N>") != BoxResult::CANCELLED; }

}  // namespace

void show_flood()
{
    while (flood_pending()) {
        const int hold_ms = advance_flood();
        draw_screen();
        if (hold_ms > 0)
            pace(hold_ms);
    }
}

void search_key()
{
    search_here();
    wait_command_release(Command::SEARCH);
}

void look_key()
{
    look_room();
    wait_command_release(Command::LOOK);
}

bool run_pass(bool box_closed_before)
{
    pass_poll();
    PassCommands asks;
    read_held(asks);
    show_position_line(asks.position_line);
    draw_screen();
    step_held_directions(asks);
    check_special_rooms();
    show_flood();
    if (take_monster_tick())
        monster_step();
    take_commands(asks);
    const bool box_closed_by_window = run_commands(asks);
    if (game.current_room == castle.places.way_out_room)
        game_over = true;
    // A signal ends the game as the quit question's Y does, without the question.
    if (end_requested())
        return true;
    bool quit = false;
    // Both are read: a quit key held while the close button closed a box asks once.
    take_quit(asks);
    if (box_closed_before || box_closed_by_window || asks.quit)
        quit = ask_quit();
    return quit || game_over;
}

int decide_outcome()
{
    if (!game_over)
        return OUTCOME_QUIT;
    return (game.health <= 0 || player_drowned) ? OUTCOME_DIED : OUTCOME_ESCAPED;
}

void show_the_end(bool named)
{
    const int outcome = decide_outcome();
    if (outcome == OUTCOME_DIED && !end_requested())
        draw_screen();
    show_end_screen(outcome, named);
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
    show_the_end(named);
    finish_keeping_score();
    shutdown_game();
    return 1;
}
