// Kills a process that saves again and again, at random moments, and checks after every kill
// that dravnor.sav is one of the two games it was saving, whole, and that it loads.
//
//   save_kill GAME_DIR [KILLS]
#include <allegro.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <glob.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "devices/input.h"
#include "devices/kept_file.h"
#include "devices/stand_in_keys.h"
#include "state/item_table.h"
#include "display/resources.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "shell/save_keys.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "world/castle_file.h"

namespace {

// Every question answered yes: Y held, and counting once per press, so between two polls it
// is let go and pressed again.
void answer_yes()
{
    key_script.hold_only({KEY_Y});
    use_scripted_keys(forget_taken_keys);
}

// The temporary files a killed save left ("dravnor.sav.new-<pid>-XXXXXX"), as a later start
// removes them; how many there were. False in `all_gone` if any is left after that.
int remove_temporary_files(bool& all_gone)
{
    const int removed = remove_stale_temporary_files("dravnor.sav");
    glob_t found;
    all_gone = glob("dravnor.sav.*", 0, nullptr, &found) != 0;
    if (!all_gone)
        globfree(&found);
    return removed;
}

// The second game: the knight elsewhere, carrying the Sword, a room visited.
void change_game()
{
    game.player_x = 96;
    game.player_dir = DIR_LEFT;
    game.carried = item_flag(ITEM_SWORD);
    game.carried_count = 1;
    game.rooms[11].visited = 1;
    game.rooms_visited = 2;
}

int fail(const char* what)
{
    std::fprintf(stderr, "save_kill: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return fail("usage: save_kill GAME_DIR [KILLS]");
    const std::string game_dir = argv[1];
    const int kills = argc > 2 ? std::atoi(argv[2]) : 250;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return fail("the library did not start");
    set_color_depth(16);
    // The overwrite question is drawn in the game's font, though nowhere is shown.
    if (!load_resources(game_dir + "/data.dat").empty() || !load_whole_castle((game_dir + "/dravnor.dat")).empty())
        return fail("the game's data files could not be read");
    answer_yes();

    start_new_game();
    static GameState first_game, second_game;
    first_game = game;
    const std::vector<uint8_t> first = saved_game_stream();
    change_game();
    second_game = game;
    const std::vector<uint8_t> second = saved_game_stream();
    game = first_game;

    char folder[] = "/tmp/dravnor_kill_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        return fail("no scratch folder");
    // How long one save takes here decides how long a saver is left to run.
    timeval t0, t1;
    gettimeofday(&t0, nullptr);
    for (int n = 0; n < 5; ++n)
        save_game();
    gettimeofday(&t1, nullptr);
    const int save_us = static_cast<int>(((t1.tv_sec - t0.tv_sec) * 1000000 + (t1.tv_usec - t0.tv_usec)) / 5);
    const int max_delay_us = 4 * save_us + 2000;
    std::mt19937 random(std::random_device{}());
    int found_first = 0, found_second = 0, left_new = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t saver = fork();
        if (saver == 0) {
            for (int n = 1;; ++n) {
                game = n % 2 ? second_game : first_game;
                save_game();
            }
        }
        usleep(std::uniform_int_distribution<int>(0, max_delay_us)(random));
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);

        std::vector<uint8_t> now;
        if (!read_packed_file("dravnor.sav", SAVE_STREAM_BYTES + 1, now))
            return fail("after a kill dravnor.sav could not be read");
        if (now == first)
            ++found_first;
        else if (now == second)
            ++found_second;
        else
            return fail("after a kill dravnor.sav held neither game");
        if (!load_saved_game_file("dravnor.sav"))
            return fail("after a kill dravnor.sav did not load");
        bool all_gone = true;
        left_new += remove_temporary_files(all_gone);
        if (!all_gone)
            return fail("after a kill a temporary file was left that a start does not remove");
    }
    std::printf(
        "save_kill: one save takes %d us; %d kills; dravnor.sav held the first game %d times, the second %d times; "
        "a half-written temporary file was left beside it %d times\n",
        save_us, kills, found_first, found_second, left_new);
    unlink("dravnor.sav");
    if (chdir("/") == 0)
        rmdir(folder);
    return 0;
}
