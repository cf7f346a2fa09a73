// read_options: each option once, FILE as the next argument, and nothing the game cannot do.
#include "shell/options.h"

#include <cstdio>
#include <cstring>

#include "devices/window_fit.h"
#include "shell/version.h"
#include "state/game_state.h"
#include "state/shown_text.h"

namespace {

// Printed with fputs, not as a format, so a percent sign in it needs no doubling. The ranges 1 to
// 84 and 1 to 8 are typed out here and again in the refusals of read_options: a change to
// ROOM_COUNT or to the scales must be carried into both by hand.
const char HELP[] =
    "Usage: dravnor [--castle PATH [--start ROOM]] [--scale N|fit] [--fullscreen]\n"
    "               [--record FILE | --replay FILE [--fast]]\n"
    "       dravnor --list-castles\n"
    "A knight's escape from a deserted castle. The saved game and the high score are kept in the\n"
    "working directory; the data files are read from $DRAVNOR_DATA_DIR when it is set (the\n"
    "installed launcher sets it), else from the working directory too.\n"
    "\n"
    "  --record FILE   play as usual and record the game in FILE (written beside it and\n"
    "                  moved over FILE when the game ends)\n"
    "  --replay FILE   replay the game recorded in FILE in the window; when the recording\n"
    "                  runs out, the keyboard takes over. Its saves and high score go to a\n"
    "                  private copy: the player's own files are never written\n"
    "  --fast          with --replay: leave out the pauses, and at the end of the replay print\n"
    "                  the passes, the seconds, the mean, worst, median, p99 and p99.9 time\n"
    "                  of a pass, and the most CPU time a pass used\n"
    "  --scale N       show the game N times larger (1 to 8; a larger one than fits falls\n"
    "                  back to the largest that does), or with fit as large as the screen or\n"
    "                  the window holds; by default fit on the whole screen, and in a window\n"
    "                  where no whole scale above 1 fits\n"
    "  --fullscreen    cover the whole desktop, the game centred, without changing the\n"
    "                  screen's mode\n"
    "  --castle PATH   play the castle in the folder PATH: its sources (*.txt), compiled and\n"
    "                  checked as the game starts, or its compiled dravnor.dat and castle.dat.\n"
    "                  A castle keeps its own saved game and best score\n"
    "  --start ROOM    with --castle: start in room ROOM (1 to 84) at its first free floor\n"
    "                  tile, nothing carried; such a game keeps no best score\n"
    "  --list-castles  list the castles installed, with title, author, rooms and best score\n"
    "  --version       show the version and stop\n"
    "  --help          show this help and stop\n"
    "\n"
    "Keys: arrows walk; I inventory, L look, SPACE search, D drop, U use, left Shift look\n"
    "at an item, right Shift wear one, F1 save, F2 load, P pause, M mute or unmute the sound,\n"
    "H help, F11 or Alt+Enter the whole screen or a window, F10 or ESC quit.\n"
    "\n"
    "Settings (fullscreen, scale, mute) are kept in $XDG_CONFIG_HOME/dravnor/settings\n"
    "(by default ~/.config/dravnor/settings); an option wins over them for the run.\n";

// Returns the exit status as well as reporting, so that a check can refuse and leave in one
// statement. The text is printed as it stands: anything taken from the command line goes through
// shown_text first.
int refuse_option(const char* what)
{
    std::fprintf(stderr, "dravnor: %s\nTry 'dravnor --help'.\n", what);
    return 2;
}

}  // namespace

// One walk from left to right; an option with a value steps i past that value. --help and
// --version answer as soon as they are met, so a fault before them wins and one after them is not
// seen. Rules between two options wait until the walk is over. The paths kept in options point
// into argv and are not copies.
int read_options(int argc, char** argv, Options& options)
{
    // Starts from the defaults, since a path left from an earlier call would count as given twice.
    options = Options();
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("dravnor %s\n", DRAVNOR_VERSION);
            return 0;
        }
        if (std::strcmp(arg, "--fast") == 0) {
            options.fast = true;
            continue;
        }
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = true;
            continue;
        }
        if (std::strcmp(arg, "--list-castles") == 0) {
            options.list_castles = true;
            continue;
        }
        if (std::strcmp(arg, "--castle") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return refuse_option("--castle needs a PATH");
            if (options.castle)
                return refuse_option("--castle given twice");
            options.castle = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--start") == 0) {
            const char* n = i + 1 < argc ? argv[++i] : "";
            int room = 0;
            // Stops once room has passed ROOM_COUNT, so a long row of digits cannot overflow the
            // int. A character that is no digit jumps past the limit at once: 12 goes 1, 12, while
            // 1x goes 1, ROOM_COUNT + 1 and is refused. Leading zeros do no harm: 007 is room 7.
            for (const char* c = n; *c && room <= ROOM_COUNT; ++c)
                room = (*c >= '0' && *c <= '9') ? room * 10 + (*c - '0') : ROOM_COUNT + 1;
            if (room < 1 || room > ROOM_COUNT)
                return refuse_option("--start needs a room number from 1 to 84");
            options.start_room = room;
            continue;
        }
        if (std::strcmp(arg, "--scale") == 0) {
            const char* n = i + 1 < argc ? argv[++i] : "";
            if (std::strcmp(n, "fit") == 0) {
                options.scale = SCALE_FIT;
                continue;
            }
            // Exactly one character, so 10, 08 and +2 fail by their length, 0 and 9 by the range.
            if (std::strlen(n) != 1 || n[0] < '1' || n[0] > '8')
                return refuse_option("--scale needs a whole number from 1 to 8, or fit");
            options.scale = n[0] - '0';
            continue;
        }
        const bool record = std::strcmp(arg, "--record") == 0;
        // Past this test the option is one of the two that take a FILE, and record alone tells
        // which.
        if (!record && std::strcmp(arg, "--replay") != 0) {
            char what[160];
            // The cut at 100 bytes keeps the message whole: with the 17 characters around it and
            // the ending null it needs at most 118 of the 160.
            std::snprintf(what, sizeof what, "unknown option '%.100s'", shown_text(arg).c_str());
            return refuse_option(what);
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
            return refuse_option(record ? "--record needs a FILE" : "--replay needs a FILE");
        // An option is never taken for the FILE: a file of such a name is given as ./--name.
        if (std::strncmp(argv[i + 1], "--", 2) == 0) {
            char what[200];
            std::snprintf(what, sizeof what, "%s needs a FILE, and '%.40s' is an option (a file of that name: ./%.40s)",
                          arg, shown_text(argv[i + 1]).c_str(), shown_text(argv[i + 1]).c_str());
            return refuse_option(what);
        }
        // A reference to the field itself, so that the check for a second use and the assignment
        // serve both options; null means not given yet.
        const char*& slot = record ? options.record : options.replay;
        if (slot)
            return refuse_option(record ? "--record given twice" : "--replay given twice");
        slot = argv[++i];
    }
    // These rules are checked after the walk because the order of options is free: --fast may
    // stand before its --replay.
    if (options.record && options.replay)
        return refuse_option("--record and --replay cannot be used together");
    if (options.fast && !options.replay)
        return refuse_option("--fast works only with --replay");
    // Zero can stand for no --start here because the range check above refuses room 0.
    if (options.start_room && !options.castle)
        return refuse_option("--start works only with --castle");
    // Below every exit status, as main ends the run at once on zero or more.
    return -1;
}
