// The program's entry: the command line, then the game inside a recording or a replay if asked.
#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/data_files.h"
#include "devices/ending.h"
#include "devices/kept_file.h"
#include "persist/packed_file.h"
#include "shell/castle_choice.h"
#include "persist/settings_file.h"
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

// The working directory by the way the shell reached it ($PWD, links and all, when it names
// this very folder), so that a link on the way is judged too; else its own name.
std::string working_folder_as_reached()
{
    const char* pwd = std::getenv("PWD");
    struct stat here, there;
    if (pwd && pwd[0] == '/' && stat(".", &here) == 0 && stat(pwd, &there) == 0 && here.st_dev == there.st_dev &&
        here.st_ino == there.st_ino)
        return pwd;
    char name[PATH_MAX];
    return getcwd(name, sizeof name) ? name : ".";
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
    const std::string folder = working_folder_as_reached();
    const std::string refused = player_folder_fault(folder);
    if (!refused.empty()) {
        std::fprintf(stderr, "dravnor: %s: refused: %s\n", shown_text(folder).c_str(), shown_text(refused).c_str());
        return 1;
    }
    if (options.list_castles)
        return print_castle_list();
    apply_settings(options);
    // The castle is compiled and checked before any window opens; a refused one ends the run.
    if (!choose_castle(options))
        return 2;
    if (!options.replay && !make_castle_kept_folder(""))
        std::fprintf(stderr, "dravnor: %s: cannot be made; the castle's saved game and best score are not kept\n",
                     castle_kept_folder().c_str());
    // A save, a high score or the settings killed while written left a temporary file beside it.
    for (const std::string& kept : {saved_game_path(), high_score_path(), settings_path()})
        if (!kept.empty())
            remove_stale_temporary_files(kept.c_str());
    if (!start_recording_session(options))
        return 2;
    watch_display_connection(keep_without_display);
    const int result = game_main();
    begin_keeping();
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
