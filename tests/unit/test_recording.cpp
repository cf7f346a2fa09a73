// Recording a headless game through the main-loop pass and replaying it from its file: the
// same game, whatever the live keyboard, timer and clock do meanwhile.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "devices/clock.h"
#include "devices/recording.h"
#include "devices/input.h"
#include "devices/random.h"
#include "display/boxes.h"
#include "state/monster_table.h"
#include "state/item_table.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "support/headless.h"

namespace {

constexpr int BAT = 6;

// A key held during passes [first, last), from `from` to `until` polls after the pass began.
struct Press {
    int first, last, key, from, until;
};

// What comes from outside in one game.
struct Outside {
    uint32_t seed;
    const char* typed;
    std::vector<Press> presses;
    int passes;
    bool (*tick)(int pass);
};

const std::vector<Press> PLAY = {
    {0, 8, KEY_LEFT, 0, 1000},                                // west onto the Sword
    {8, 9, KEY_I, 0, 1},                                      // the inventory, closed with ENTER three polls later
    {8, 9, KEY_ENTER, 3, 5},      {9, 10, KEY_ESC, 0, 2},     // the quit question, answered N
    {9, 10, KEY_N, 4, 6},         {10, 11, KEY_SPACE, 0, 3},  // a search, then a wait for SPACE to be released
    {11, 40, KEY_RIGHT, 0, 1000},                             // east into the Bat, attacking again and again
    {12, 14, KEY_T, 0, 1000},     {15, 16, KEY_P, 0, 1},      // a pause, ended with ENTER three polls later
    {15, 16, KEY_ENTER, 3, 5},
};

// The room: open floor, the Sword west of the knight, the Bat east of him.
void set_scene()
{
    reset_game();
    open_room(1);
    game.rooms[0].tiles[12][8] = 'A' + item_table[ITEM_SWORD].sprite;
    game.items[ITEM_SWORD].room = 1;
    MonsterRecord& bat = game.monsters[BAT];
    bat.room = 1;
    bat.state = MONSTER_ACTIVE;
    bat.x = 640;
    bat.y = 412;
}

void script_pass(const Outside& in, int pass)
{
    keys.holds.clear();
    for (const Press& p : in.presses)
        if (pass >= p.first && pass < p.last)
            keys.hold(p.key, keys.now + p.from, keys.now + p.until);
}

// The start of the program and then the passes, as game_main runs them.
void play(const Outside& in)
{
    set_scene();
    seed_random(recording_seed(in.seed));
    keys.type(in.typed);
    enter_player_name();
    keys.hold(KEY_SPACE, keys.now + 2, keys.now + 3);
    show_intro();
    for (int pass = 0; pass < in.passes; ++pass) {
        script_pass(in, pass);
        monster_tick = in.tick(pass) ? 1 : 0;
        run_pass();
    }
}

struct Snapshot {
    GameState state;
    bool over;
    int32_t stairs;
};

Snapshot snapshot() { return {game, game_over, stair_touch}; }

void expect_same_game(const Snapshot& a, const Snapshot& b)
{
    const GameState& x = a.state;
    const GameState& y = b.state;
    EXPECT_STREQ(x.player_name, y.player_name);
    EXPECT_EQ(x.current_room, y.current_room);
    EXPECT_EQ(x.player_x, y.player_x);
    EXPECT_EQ(x.player_y, y.player_y);
    EXPECT_EQ(x.player_dir, y.player_dir);
    EXPECT_EQ(x.player_frame, y.player_frame);
    EXPECT_EQ(x.carried, y.carried);
    EXPECT_EQ(x.carried_count, y.carried_count);
    EXPECT_EQ(x.worn, y.worn);
    EXPECT_EQ(x.health, y.health);
    EXPECT_EQ(x.rooms_visited, y.rooms_visited);
    EXPECT_STREQ(x.message_line1, y.message_line1);
    EXPECT_STREQ(x.message_line2, y.message_line2);
    EXPECT_EQ(std::memcmp(x.items, y.items, sizeof x.items), 0);
    EXPECT_EQ(std::memcmp(x.monsters, y.monsters, sizeof x.monsters), 0);
    for (int r = 0; r < ROOM_COUNT; ++r) {
        EXPECT_EQ(std::memcmp(x.rooms[r].tiles, y.rooms[r].tiles, sizeof x.rooms[r].tiles), 0) << "room " << r + 1;
        EXPECT_EQ(x.rooms[r].visited, y.rooms[r].visited) << "room " << r + 1;
    }
    EXPECT_EQ(a.over, b.over);
    EXPECT_EQ(a.stairs, b.stairs);
}

const Outside GAME = {77, "Bob\r", PLAY, 40, [](int pass) { return pass % 2 == 0; }};
// Nothing held, the timer ticking every pass, another clock: a replay must ignore all of it.
const Outside QUIET = {999, "", {}, 40, [](int) { return true; }};

TEST(Recordings, RecordingChangesNothingAndReplayingFromTheFileGivesTheSameGame)
{
    play(GAME);
    const Snapshot plain = snapshot();
    // The game was eventful: the Sword taken, the fight fought with random draws and ticks.
    EXPECT_STREQ(plain.state.player_name, "Sir Bob");
    EXPECT_TRUE(plain.state.carried & item_flag(ITEM_SWORD));
    EXPECT_TRUE(plain.state.monsters[BAT].hit_points < monster_table[BAT].hit_points || plain.state.health < 200);
    EXPECT_NE(std::strstr(plain.state.message_line1, "Bat"), nullptr) << plain.state.message_line1;

    begin_recording(0xABCD);
    play(GAME);
    const Recording rec = end_recording();
    expect_same_game(plain, snapshot());
    EXPECT_EQ(rec.seed, 77u);
    EXPECT_EQ(rec.ticks.size(), 40u);
    EXPECT_EQ(rec.chars.size(), 4u);

    const std::string path = temp_path("game.rec");
    ASSERT_TRUE(write_recording_file(path.c_str(), rec));
    Recording read;
    ASSERT_EQ(read_recording_file(path.c_str(), 0xABCD, read), "");
    std::remove(path.c_str());

    begin_replay(read, true);
    EXPECT_TRUE(pace_dropped());
    play(QUIET);
    expect_same_game(plain, snapshot());
    EXPECT_TRUE(replaying()) << "the recording ran out early";
}

TEST(Recordings, WhenTheRecordingRunsOutTheLiveKeyboardTakesOver)
{
    begin_recording(1);
    play(GAME);
    const Recording rec = end_recording();
    const Snapshot end = snapshot();

    begin_replay(rec, true);
    play(QUIET);
    ASSERT_TRUE(replaying());
    keys.holds.clear();
    keys.hold(KEY_UP);
    monster_tick = 0;
    run_pass();
    EXPECT_FALSE(replaying());
    EXPECT_FALSE(pace_dropped());
    EXPECT_EQ(game.player_y, end.state.player_y - 16);
    const ReplayFigures f = replay_figures();
    EXPECT_EQ(f.passes, 40);
    EXPECT_GE(f.worst_ms, f.mean_ms);
    // The pass times' order statistics, and the CPU of the busiest pass: above nothing, and
    // (the game's thread being one) not above the longest pass by more than the clocks' grain.
    EXPECT_GT(f.median_ms, 0.0);
    EXPECT_LE(f.median_ms, f.p99_ms);
    EXPECT_LE(f.p99_ms, f.p999_ms);
    EXPECT_LE(f.p999_ms, f.worst_ms);
    EXPECT_GT(f.most_cpu_ms, 0.0);
    EXPECT_LE(f.most_cpu_ms, f.worst_ms + 0.1);
}

TEST(Recordings, KeysAreNotedAsChangesAgainstThePollCount)
{
    reset_game();
    keys.hold(KEY_L, 0, 3);
    keys.hold(KEY_T, 2, 6);
    begin_recording(0);
    wait_key_release(KEY_L);  // polls 1, 2 and 3
    pass_poll();              // poll 4
    EXPECT_TRUE(key_down(KEY_T));
    keys.now = 10;  // the live keyboard moves on; the pass still sees poll 4
    EXPECT_TRUE(key_down(KEY_T));
    const Recording d = end_recording();
    EXPECT_EQ(d.polls, 4);
    ASSERT_EQ(d.keys.size(), 3u);
    const KeyChange want[] = {{0, KEY_L, 1}, {2, KEY_T, 1}, {3, KEY_L, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.keys[i].poll, want[i].poll) << i;
        EXPECT_EQ(d.keys[i].key, want[i].key) << i;
        EXPECT_EQ(d.keys[i].down, want[i].down) << i;
    }
}

TEST(Recordings, TypedCharactersComeBackAtTheirPolls)
{
    Recording d;
    d.polls = 6;
    d.chars = {{2, 'A'}, {2, 'b'}, {5, '\r'}};
    reset_game();
    keys.type("zz");  // typed live: the game reads it only once the recording has run out
    begin_replay(d, false);
    EXPECT_FALSE(key_char_ready());
    wait_poll();
    wait_poll();
    ASSERT_TRUE(key_char_ready());
    EXPECT_EQ(read_key_char(), 'A');
    EXPECT_EQ(read_key_char(), 'b');
    EXPECT_FALSE(key_char_ready());
    wait_poll();
    wait_poll();
    EXPECT_FALSE(key_char_ready());
    wait_poll();
    EXPECT_EQ(read_key_char(), '\r');
    EXPECT_FALSE(pace_dropped());
    wait_poll();
    EXPECT_TRUE(replaying());
    wait_poll();  // poll 7: beyond the recording
    EXPECT_FALSE(replaying());
    ASSERT_TRUE(key_char_ready());
    EXPECT_EQ(read_key_char(), 'z');
}

TEST(Recordings, TypedCharactersAreNotedAtThePollThatReadThem)
{
    reset_game();
    begin_recording(0);
    wait_poll();
    wait_poll();
    keys.type("A");
    ASSERT_TRUE(key_char_ready());
    EXPECT_EQ(read_key_char(), 'A');
    wait_poll();
    keys.type("b");
    EXPECT_EQ(read_key_char(), 'b');
    const Recording d = end_recording();
    ASSERT_EQ(d.chars.size(), 2u);
    EXPECT_EQ(d.chars[0].poll, 2);
    EXPECT_EQ(d.chars[0].code, 'A');
    EXPECT_EQ(d.chars[1].poll, 3);
    EXPECT_EQ(d.chars[1].code, 'b');
}

TEST(Recordings, AReplayEndsWhenItsTimerFlagsRunOutEvenWithPollsLeft)
{
    Recording d;
    d.polls = 1000;
    d.ticks = {1, 0, 1};
    reset_game();
    begin_replay(d, true);
    for (int pass = 0; pass < 3; ++pass) {
        pass_poll();
        monster_tick = pass == 1 ? 1 : 0;  // the live timer, which the replay overrules
        EXPECT_EQ(take_monster_tick(), d.ticks[size_t(pass)] != 0) << pass;
        EXPECT_EQ(monster_tick, 0) << pass;  // taken all the same
        EXPECT_TRUE(replaying()) << pass;
    }
    pass_poll();
    monster_tick = 1;
    EXPECT_TRUE(take_monster_tick());  // the live timer from here on
    EXPECT_FALSE(replaying());
    EXPECT_FALSE(pace_dropped());
}

// A stand-in for the live time: scripted ticks, and the paces that reached it.
struct StandInTime {
    static std::vector<bool> ticks;
    static std::vector<int> paced;
    static bool take_tick()
    {
        const bool tick = !ticks.empty() && ticks.front();
        if (!ticks.empty())
            ticks.erase(ticks.begin());
        return tick;
    }
    static void pace(int ms) { paced.push_back(ms); }
};
std::vector<bool> StandInTime::ticks;
std::vector<int> StandInTime::paced;
const TimeSource stand_in_time = {StandInTime::take_tick, StandInTime::pace};

int replay_ends = 0;
ReplayFigures figures_at_end = {};

TEST(Recordings, TheTimeGoesThroughTheRecordingAndTheReplayAndIsPutBackAfter)
{
    reset_game();
    set_time_source(&stand_in_time);
    StandInTime::ticks = {true, false, true};
    StandInTime::paced.clear();
    begin_recording(0);
    EXPECT_NE(time_source(), &stand_in_time);
    for (int pass = 0; pass < 3; ++pass) {
        pass_poll();
        EXPECT_EQ(take_monster_tick(), pass != 1) << pass;
        pace(7);
    }
    const Recording noted = end_recording();
    EXPECT_EQ(time_source(), &stand_in_time);
    EXPECT_EQ(noted.ticks, std::vector<bool>({true, false, true}));
    EXPECT_EQ(StandInTime::paced, std::vector<int>({7, 7, 7}));  // recording paces as before

    // Fast: no pause reaches the time below; the stand-in's own ticks are overruled.
    StandInTime::ticks = {false, true, false, true};
    StandInTime::paced.clear();
    replay_ends = 0;
    begin_replay(noted, true, [] {
        ++replay_ends;
        figures_at_end = replay_figures();
    });
    for (int pass = 0; pass < 3; ++pass) {
        pass_poll();
        EXPECT_EQ(take_monster_tick(), pass != 1) << pass;
        pace(7);
    }
    EXPECT_TRUE(StandInTime::paced.empty());
    EXPECT_EQ(replay_ends, 0);
    pass_poll();
    EXPECT_FALSE(replaying());         // run out at the poll after the last recorded
    EXPECT_TRUE(take_monster_tick());  // the stand-in's fourth tick
    EXPECT_EQ(time_source(), &stand_in_time);
    EXPECT_EQ(replay_ends, 1);  // the figures are gathered by then
    EXPECT_EQ(figures_at_end.passes, 3);
    pace(9);
    EXPECT_EQ(StandInTime::paced, std::vector<int>({9}));
    end_replay();  // ended already: not told again
    EXPECT_EQ(replay_ends, 1);

    // At the pace of play the pauses reach the time below.
    begin_replay(noted, false);
    pass_poll();
    pace(3);
    EXPECT_EQ(StandInTime::paced, std::vector<int>({9, 3}));
    end_replay();
    EXPECT_EQ(time_source(), &stand_in_time);
}

}  // namespace
