// Bringing the game up and down.
//
// Every fault that stops the start-up is reported, naming the file and the problem, before
// any game file is written: on stderr, and in a message window when a display is there.
// The game cannot run without its data files, so each of these ends the run.
#include "shell/startup.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "devices/clock.h"
#include "devices/data_files.h"
#include "devices/kept_file.h"
#include "devices/ending.h"
#include "devices/desktop.h"
#include "devices/display_mode.h"
#include "devices/recording.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "devices/screen_memory.h"
#include "devices/random.h"
#include "display/boxes.h"
#include "display/window_icon.h"
#include "display/resources.h"
#include "display/room_layer.h"
#include "persist/high_score.h"
#include "persist/packed_file.h"
#include "shell/castle_choice.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "state/shown_text.h"
#include "world/castle_file.h"

// The library's X11 system: the window's name and its class (WM_CLASS).
extern "C" void xwin_set_window_name(const char* name, const char* group);

namespace {

// How far the start-up has brought the display.
struct StartUpProgress {
    bool screen_is_up = false;
};

StartUpProgress start_up;

int stop_start_up(const char* what, const std::string& why)
{
    if (start_up.screen_is_up) {
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        start_up.screen_is_up = false;
    }
    std::fprintf(stderr, "dravnor: %s: %s\n", shown_text(what).c_str(), shown_text(why).c_str());
    // With a display the player also sees it in a message window, closed with ENTER.
    if (system_driver)
        allegro_message("%s:\n%s\n", what, why.c_str());
    return INIT_FAILED;
}

void release_resources()
{
    release_room_layer();
    if (game.back_buffer)
        destroy_bitmap(game.back_buffer);
    if (game.datafile)
        unload_datafile(game.datafile);
    game.back_buffer = nullptr;
    game.datafile = nullptr;
    game.game_font = nullptr;
}

// The library sets the locale from the environment while it opens the keyboard's input
// method, which under a UTF-8 locale parses the whole Compose table (about 20 ms of the
// start). The name box takes only A-Z, a-z and space, so the keyboard is opened under the C
// locale and the environment put back as it was.
int install_keyboard_in_c_locale()
{
    const char* was = std::getenv("LC_ALL");
    const std::string old = was ? was : "";
    setenv("LC_ALL", "C", 1);
    const int result = install_keyboard();
    if (was)
        setenv("LC_ALL", old.c_str(), 1);
    else
        unsetenv("LC_ALL");
    return result;
}

}  // namespace

std::string load_game_castle()
{
    const std::string why = load_chosen_castle();
    return why.empty() ? check_castle_tiles(game.datafile) : why;
}

int init_system()
{
    // Before the library starts: it makes its window as it starts.
    xwin_set_window_name("Dravnor", "dravnor");
    // The library reads its settings as it starts: one that is no regular file (a FIFO
    // waits for a writer) would hold the start for ever.
    for (const std::string& settings : library_setting_files())
        if (file_kind(settings.c_str()) == FileKind::other)
            return stop_start_up(settings.c_str(), "it is not a regular file");
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0)
        return stop_start_up("cannot start", "no X display could be opened (is DISPLAY set?)");
    // The library has put in handlers of its own, which would end the program at once.
    claim_end_signals();
    if (install_keyboard_in_c_locale() != 0 || install_timer() != 0)
        return stop_start_up("cannot start", std::string("keyboard or timer unavailable: ") + allegro_error);
    install_mouse();
    set_color_depth(16);
    if (!open_display()) {
        // The message window waits for ENTER (or its OK button) before the game stops.
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        std::fprintf(stderr, "dravnor: Unable initialize graphics module: %s\n", allegro_error);
        allegro_message("Unable initialize graphics module\n%s\n", allegro_error);
        return INIT_FAILED;
    }
    start_up.screen_is_up = true;
    // As soon as the X server holds the screen image (else at the first frame): a game killed
    // from here on leaves no shared memory behind.
    release_screen_memory();
    set_window_title("Dravnor");
    start_keyboard_edge();

    const std::string resources = data_path("data.dat");
    const std::string unreadable = data_file_unreadable(resources.c_str());
    const std::string resource_fault = unreadable.empty() ? load_resources(resources) : unreadable;
    if (!resource_fault.empty())
        return stop_start_up(resources.c_str(), resource_fault);
    set_window_icon(knight_icon());
    dress_game_window();

    game.back_buffer = create_bitmap(screen_w(), screen_h());
    if (!game.back_buffer) {
        release_resources();
        return stop_start_up("cannot start", "no memory for the back buffer");
    }
    clear_to_color(game.back_buffer, makecol(0, 0, 0));

    start_monster_timer();
    seed_random(recording_seed(static_cast<uint32_t>(std::time(nullptr))));

    offer_castle_box();
    const std::string castle_fault = load_game_castle();
    if (!castle_fault.empty()) {
        release_resources();
        return stop_start_up(chosen_castle_name().c_str(), castle_fault);
    }
    start_new_game();
    place_at_chosen_start();
    const BoxResult name_box = enter_player_name();
    read_high_score();
    return name_box == BoxResult::WINDOW_CLOSED ? INIT_NAME_BOX_CLOSED : INIT_READY;
}

void shutdown_game()
{
    if (write_hit_size_limit())
        std::fprintf(stderr, "dravnor: a file could not be written: it would pass the file-size limit (ulimit -f)\n");
    release_resources();
}

void reset_startup()
{
    if (start_up.screen_is_up)
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    start_up = StartUpProgress();
}
