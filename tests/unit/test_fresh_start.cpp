// The two resets of every module's state: reset_all_modules puts each record of a game back
// as a new game finds it and leaves the run's wiring alone; reset_run_wiring gives the wiring
// back as the program starts.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "devices/clock.h"
#include "devices/data_files.h"
#include "devices/kept_file.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "devices/random.h"
#include "devices/recording.h"
#include "devices/sound.h"
#include "display/screen.h"
#include "persist/packed_file.h"
#include "shell/end_of_game.h"
#include "shell/fresh_start.h"
#include "state/game_state.h"
#include "support/headless.h"
#include "state/castle_record.h"
#include "state/new_game.h"
#include "world/special_rooms.h"

namespace {

void spring_the_trap()
{
    game.current_room = castle.places.trap_room;
    game.player_x = castle.places.trap_min_x;
    check_special_rooms();
}

// A write that meets a file-size limit of nothing, as on a full disk.
void write_past_size_limit()
{
    rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit none = was;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const bool written = write_packed_file_safely(temp_path("past_limit.dat").c_str(), std::vector<uint8_t>(64, 7));
    setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_FALSE(written);
}

struct GameRecord {
    const char* what;
    void (*dirty)();  // through the module's own calls, as a game goes on
    bool (*fresh)();  // true while it reads as a new game finds it
};

// clang-format off
const GameRecord GAME_RECORDS[] = {
    {"flags",      [] { stair_touch = 2; },          [] { return stair_touch == 0; }},
    {"trap",       spring_the_trap,                  [] { return !flood_pending() && !game_over && !player_drowned; }},
    {"keyboard",   [] { keys.hold(KEY_I); pass_poll(); key_pressed(KEY_I); },
                                                     [] { return key_fresh(KEY_I); }},
    {"screen",     [] { show_position_line(true); }, [] { return !position_line_shown(); }},
    {"timer",      [] { monster_tick = 1; },         [] { return monster_tick == 0; }},
    {"score",      note_game_begun,                  [] { return !keep_score_of_game_in_play(); }},
    {"size limit", write_past_size_limit,            [] { return !write_hit_size_limit(); }},
};
// clang-format on

class FreshStart : public ::testing::Test {
protected:
    // A game begun keeps its score when asked: in a folder of this test's own.
    std::string folder = temp_path("fresh_start");

    void SetUp() override
    {
        mkdir(folder.c_str(), 0755);
        set_player_folder(folder);
        reset_game();
    }
    void TearDown() override
    {
        std::remove((folder + "/hiscore.dat").c_str());
        rmdir(folder.c_str());
    }
};

TEST_F(FreshStart, EveryRecordOfAGameReadsAsNewAfterTheReset)
{
    for (const GameRecord& r : GAME_RECORDS) {
        r.dirty();
        EXPECT_FALSE(r.fresh()) << r.what << ": not changed by the game";
    }
    reset_all_modules();
    for (const GameRecord& r : GAME_RECORDS)
        EXPECT_TRUE(r.fresh()) << r.what;
}

int never_drawn() { return -1; }

struct RunWire {
    const char* what;
    void (*wire)();  // as the command line, the start-up or a harness wires it
    bool (*wired)();
};

// clang-format off
const RunWire RUN_WIRES[] = {
    {"recording",     [] { begin_recording(0); },             recording},
    {"mute",          [] { set_mute(true); },                 sound_muted},
    {"player folder", [] { set_player_folder("/nowhere"); },  [] { return player_path("x") == "/nowhere/x"; }},
    {"presentation",  [] { set_presentation(2, 0, 0); },      [] { return presentation_scale() == 2; }},
    {"random source", [] { set_random_source(never_drawn); }, [] { return random_below(10) == -1; }},
};
// clang-format on

// A new game comes after the command line has wired the run: its reset leaves the wiring,
// which only the tests' own reset gives back.
TEST(FreshRunWiring, OutlivesANewGameAndIsGivenBackByItsOwnReset)
{
    reset_game();
    for (const RunWire& w : RUN_WIRES) {
        EXPECT_FALSE(w.wired()) << w.what << ": wired before the test";
        w.wire();
    }
    reset_all_modules();
    for (const RunWire& w : RUN_WIRES)
        EXPECT_TRUE(w.wired()) << w.what << ": lost by a new game";
    reset_run_wiring();
    for (const RunWire& w : RUN_WIRES)
        EXPECT_FALSE(w.wired()) << w.what << ": kept by reset_run_wiring";
}

}  // namespace
