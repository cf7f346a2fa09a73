// The program's entry: the command line, then the game inside a recording or a replay if asked.
#include <allegro.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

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
    // A write past the file-size limit then fails like one to a full disk, and the game goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    const int status = read_options(argc, argv, options);
    if (status >= 0)
        return status;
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
        tell_display_lost();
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
