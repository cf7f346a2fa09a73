// The program's entry: the command line, then the game inside a recording or a replay if asked.
#include <allegro.h>
#include <csignal>

#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/recording_session.h"
#include "shell/settings_keeper.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    // A write past the file-size limit then fails like one to a full disk, and the game goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    const int status = read_options(argc, argv, options);
    if (status >= 0)
        return status;
    apply_settings(options);
    if (!start_recording_session(options))
        return 2;
    const int result = game_main();
    return finish_recording_session(result >= 0) ? result : 2;
}
END_OF_MAIN()
