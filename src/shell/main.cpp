// The program's entry: the command line, then the game inside a recording or a replay if asked.
#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "devices/data_files.h"
#include "devices/ending.h"
#include "devices/kept_file.h"
#include "persist/packed_file.h"
#include "shell/end_of_game.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/recording_session.h"
#include "shell/settings_keeper.h"
#include "shell/startup.h"
#include "state/shown_text.h"

namespace {

// The display is gone: what can be kept without it (called once, on the main thread).
void keep_without_display()
{
    const bool played = keep_score_of_game_in_play();
    finish_keeping_score();
    finish_recording_session(played);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    // A signal that ends programs is only noted here; the game ends at its next poll.
    claim_end_signals();
    Options options;
    const int status = read_options(argc, argv, options);
    if (status >= 0)
        return status;
    // The saved game and the high score are kept in the working directory: it must be the
    // player's own, as the launcher also holds it to.
    const std::string refused = player_folder_fault(".");
    if (!refused.empty()) {
        char here[PATH_MAX];
        std::fprintf(stderr, "dravnor: %s: refused: %s\n", shown_text(getcwd(here, sizeof here) ? here : ".").c_str(),
                     shown_text(refused).c_str());
        return 1;
    }
    apply_settings(options);
    // A save or a high score killed while written left its temporary file beside it.
    for (const std::string& kept : {saved_game_path(), high_score_path()})
        remove_stale_temporary_files(kept.c_str());
    if (!start_recording_session(options))
        return 2;
    watch_display_connection(keep_without_display);
    const int result = game_main();
    const bool finished = finish_recording_session(result >= 0);
    run_kept();
    if (display_lost()) {
        // Its thread ends the run; the library must not be called without the display.
        std::fflush(stdout);
        remove_abrupt_leftovers();
        _exit(1);
    }
    // Once, from here: the library's threads stop before the program's own exit.
    allegro_exit();
    if (end_signal() != 0)
        return 128 + end_signal();
    return finished ? result : 2;
}
END_OF_MAIN()
