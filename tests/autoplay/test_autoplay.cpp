// The player program plays the built castle from the name box to the way out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

#include "player/autoplayer.h"
#include "player/key_feed.h"
#include "player/planner.h"
#include "devices/recording.h"
#include "devices/random.h"
#include "display/boxes.h"
#include "shell/castle_choice.h"
#include "shell/startup.h"
#include "devices/recording_file.h"
#include "state/item_table.h"
#include "state/treasures.h"
#include "persist/high_score.h"
#include "persist/score.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "support/frame_check.h"
#include "support/headless.h"
#include "support/save_property.h"
#include "persist/pack_stream.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "display/resources.h"
#include "state/monster_table.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

constexpr uint32_t DEFAULT_SEED = 1;

// AUTOPLAY_SEED in the environment plays another seed.
uint32_t seed()
{
    const char* s = std::getenv("AUTOPLAY_SEED");
    return s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : DEFAULT_SEED;
}

void expect_escape_with_all_treasures(const AutoplayResult& r, uint32_t seed)
{
    ASSERT_EQ(r.start_fault, "");
    std::printf("seed %u, route: %d passes, %d searches (%.2f s), %d replans, health %d\n", seed, r.passes, r.plans,
                r.search_seconds, r.replans, r.health);
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(game_over);
    EXPECT_EQ(game.current_room, castle.places.way_out_room);
    EXPECT_GT(game.health, 0);
    EXPECT_EQ(decide_outcome(), OUTCOME_ESCAPED);
    for (int i = ITEM_CRYSTAL_BALL; i < ITEM_COUNT; ++i)
        EXPECT_TRUE((game.carried & item_flag(i)) || game.items[i].room == castle.places.start_room)
            << game.items[i].name;
    EXPECT_EQ(r.treasures, 13);
    if (::testing::Test::HasFailure())
        for (const std::string& line : r.log)
            std::printf("%s\n", line.c_str());
}

// Ground instead of every blank in the column and the row that are never drawn.
void fill_never_drawn_blanks()
{
    for (Room& room : game.rooms)
        for (int row = 0; row < ROOM_ROWS; ++row)
            for (int col = 0; col < ROOM_COLS; ++col)
                if ((row >= PLAYFIELD_ROWS || col >= PLAYFIELD_COLS) && room.tiles[row][col] == TILE_FLOOR)
                    room.tiles[row][col] = TILE_GROUND;
}

// What the won game's passes showed of the saved game.
struct SaveWatch {
    GameState fresh;
    long passes = 0, checked = 0, broken = 0;
    std::string first_fault;
    std::set<int> rooms;
    std::set<std::string> uses;      // items used to effect, by their first message line
    std::vector<uint8_t> real_save;  // the stream of a late pass, for the bit flips
};
SaveWatch watch;

void remember_new_game() { watch.fresh = game; }

// After every pass: the stream F1 would write loads back as it was (no save in the pass the
// game ends).
void check_pass_saves()
{
    ++watch.passes;
    if (game_has_ended())
        return;
    ++watch.checked;
    watch.rooms.insert(game.current_room);
    for (const char* use : {"The Vampire Sees", "The Fairy Likes", "As You Wave The Scepter, The Gate", "A Door Opens",
                            "After You Drink"})
        if (std::strstr(game.message_line1, use) || std::strstr(game.message_line2, use))
            watch.uses.insert(use);
    const std::string fault = save_round_trip_fault(watch.fresh);
    if (!fault.empty() && watch.broken++ == 0)
        watch.first_fault =
            "pass " + std::to_string(watch.passes) + ", room " + std::to_string(game.current_room) + ": " + fault;
    if (watch.passes % 1000 == 0)
        watch.real_save = saved_game_stream();
}

// Where a bit of the stream lies.
std::string field_of_byte(size_t at)
{
    if (at < SAVE_MONSTERS_AT)
        return "tile";
    if (at < SAVE_ITEMS_AT) {
        static const char* names[] = {"x", "y", "state", "frame", "dir", "hit_points"};
        return std::string("monster ") + names[(at - SAVE_MONSTERS_AT) % 24 / 4];
    }
    if (at < SAVE_PLAYER_AT)
        return "item";
    if (at < SAVE_VISITED_AT) {
        static const char* names[] = {"player_dir",   "player_frame", "health",   "carried",  "carried_count",
                                      "current_room", "worn",         "player_x", "player_y", "rooms_visited"};
        return names[(at - SAVE_PLAYER_AT) / 4];
    }
    return "visited";
}

TEST(Autoplay, WinsTheCastleWithAllThirteenTreasures)
{
    reset_game();
    AutoplayOptions options;
    options.seed = seed();
    options.after_load = remember_new_game;
    options.after_pass = check_pass_saves;
    const AutoplayResult r = play_game(options);
    expect_escape_with_all_treasures(r, options.seed);

    // Every pass of the won game saves and loads back as it was.
    EXPECT_EQ(watch.broken, 0) << watch.first_fault;
    std::string uses;
    for (const std::string& u : watch.uses)
        uses += " \"" + u + "\"";
    int driven_off = 0;
    for (const MonsterRecord& m : game.monsters)
        driven_off += m.room == DRIVEN_OFF;
    std::printf("saved and loaded back at %ld of %ld passes: %zu rooms, items used:%s; %d monsters driven off\n",
                watch.checked, watch.passes, watch.rooms.size(), uses.c_str(), driven_off);
    EXPECT_EQ(watch.checked, r.passes - 1) << "every pass but the last, which ends the game";
    EXPECT_EQ(driven_off, 3) << "the Vampire and both Fairies";

    // Single-bit flips of a save from this game: every one the load takes is a game play
    // could reach, which loads into a new game keeping the invariants and saves back as it
    // was; the tiles, items, carried and worn items, rooms and visited flags take no flip.
    ASSERT_EQ(watch.real_save.size(), SAVE_STREAM_BYTES);
    std::mt19937 flips(20261217);
    static SavedGame saved;
    static GameState won;
    won = game;
    int accepted = 0;
    std::map<std::string, int> accepted_in;
    constexpr int FLIPS = 3000;
    for (int n = 0; n < FLIPS; ++n) {
        std::vector<uint8_t> b = watch.real_save;
        const size_t bit = std::uniform_int_distribution<size_t>(0, b.size() * 8 - 1)(flips);
        b[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        ASSERT_TRUE(parse_saved_game(b, saved));
        if (saved_game_fault(saved))
            continue;
        ++accepted;
        const std::string field = field_of_byte(bit / 8);
        ++accepted_in[field];
        game = watch.fresh;
        apply_saved_game(saved);
        EXPECT_EQ(game_invariant_fault(), "") << "flip of bit " << bit << " (" << field << ")";
        EXPECT_EQ(save_round_trip_fault(watch.fresh), "") << "flip of bit " << bit << " (" << field << ")";
        for (const char* never : {"tile", "item", "carried", "carried_count", "current_room", "worn", "rooms_visited",
                                  "visited", "monster state"})
            EXPECT_NE(field, never) << "flip of bit " << bit;
    }
    game = won;
    std::string where;
    for (const auto& f : accepted_in)
        where += " " + f.first + " " + std::to_string(f.second);
    std::printf("%d of %d single-bit flips of a real save were taken:%s\n", accepted, FLIPS, where.c_str());

    // The same for the file as it lies on the disk, packed, through the game's own loader: a
    // flip there may change many bytes of the stream at once.
    const std::vector<uint8_t> packed = pack_stream(watch.real_save);
    const std::string path = temp_path("flipped.sav");
    int loaded = 0, changed = 0;
    for (int n = 0; n < FLIPS; ++n) {
        std::vector<uint8_t> b = packed;
        const size_t bit = std::uniform_int_distribution<size_t>(0, b.size() * 8 - 1)(flips);
        b[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        write_plain(path, b);
        game = watch.fresh;
        if (!load_saved_game_file(path.c_str()))
            continue;
        ++loaded;
        changed += saved_game_stream() != watch.real_save;
        EXPECT_EQ(game_invariant_fault(), "") << "flip of bit " << bit << " of the file";
        EXPECT_EQ(save_round_trip_fault(watch.fresh), "") << "flip of bit " << bit << " of the file";
    }
    std::remove(path.c_str());
    game = won;
    std::printf(
        "%d of %d single-bit flips of the packed file (%zu bytes) loaded, %d of them a game other than "
        "the one saved\n",
        loaded, FLIPS, packed.size(), changed);
}

TEST(Autoplay, WinsACastleChangedAfterLoading)
{
    reset_game();
    AutoplayOptions options;
    options.seed = seed() + 1;
    options.after_load = fill_never_drawn_blanks;
    const AutoplayResult r = play_game(options);
    expect_escape_with_all_treasures(r, options.seed);
}

// The recorded win goes to AUTOPLAY_RECORDING (set by the build), else into the game folder.
const char* recording_path()
{
    const char* p = std::getenv("AUTOPLAY_RECORDING");
    return p ? p : "autoplay_win.rec";
}

// The second castle's recorded win, from its sources alone, for the real program to replay.
TEST(AutoplayRecording, WinsHarrowmereKeepFromItsSourcesAlone)
{
    reset_game();
    AutoplayOptions options;
    options.seed = DEFAULT_SEED;
    options.castle_folder = HARROWMERE_DIR;
    const char* p = std::getenv("AUTOPLAY_RECORDING_KEEP");
    options.record_path = p ? p : "autoplay_keep.rec";
    const AutoplayResult r = play_game(options);
    EXPECT_STREQ(castle.title, "Harrowmere Keep");
    EXPECT_EQ(castle.rooms_used, 19);
    expect_escape_with_all_treasures(r, options.seed);
    EXPECT_EQ(r.outcome, OUTCOME_ESCAPED);
    ASSERT_TRUE(r.recorded) << options.record_path;
    uint32_t castle_sum = 0;
    ASSERT_TRUE(castle_sum_for_recording(castle_sum));
    EXPECT_EQ(castle_sum, castle.identity);
    Recording d;
    ASSERT_EQ(read_recording_file(options.record_path.c_str(), castle_sum, d), "");
    EXPECT_EQ(static_cast<int>(d.ticks.size()), r.passes);
    std::printf("recorded win of Harrowmere Keep: %s, %d passes, score %d\n", options.record_path.c_str(), r.passes,
                r.score);
    const std::string figures = options.record_path + ".score";
    std::FILE* f = std::fopen(figures.c_str(), "w");
    ASSERT_NE(f, nullptr) << figures;
    std::fprintf(f, "%d %d\n", r.score, r.passes);
    ASSERT_EQ(std::fclose(f), 0);
}

TEST(AutoplayRecording, RecordsItsWinUpToTheOpenEndBox)
{
    reset_game();
    read_high_score();
    const int old_high = game.high_score;
    const std::string old_holder = game.high_score_name;
    reset_game();
    AutoplayOptions options;
    options.seed = DEFAULT_SEED;
    options.record_path = recording_path();
    const AutoplayResult r = play_game(options);
    expect_escape_with_all_treasures(r, options.seed);

    // The end box was answered: escaped, every treasure kept, the score as the game counts it.
    EXPECT_EQ(r.outcome, OUTCOME_ESCAPED);
    int kept = 0;
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        kept += treasure_collected(i) ? 1 : 0;
    EXPECT_EQ(kept, 13);
    // The score worked out from the final game's parts: the dead monsters, the treasures, the rooms.
    int from_parts = 50 * kept + 3 * game.rooms_visited;
    for (const MonsterRecord& m : game.monsters)
        from_parts += m.state == MONSTER_DEAD ? m.points : 0;
    EXPECT_EQ(r.score, from_parts);
    if (r.score > old_high) {
        EXPECT_STREQ(game.high_score_name, "Sir Robot");
        EXPECT_EQ(game.high_score, r.score);
    } else {
        EXPECT_EQ(game.high_score_name, old_holder);
        EXPECT_EQ(game.high_score, old_high);
    }

    // The file: this castle, the seed, a tick for every pass, and no ENTER to close the box.
    ASSERT_TRUE(r.recorded) << recording_path();
    uint32_t castle_sum = 0;
    ASSERT_TRUE(castle_sum_for_recording(castle_sum));
    Recording d;
    ASSERT_EQ(read_recording_file(recording_path(), castle_sum, d), "");
    EXPECT_EQ(d.seed, DEFAULT_SEED);
    EXPECT_EQ(d.polls, r.recorded_polls);
    EXPECT_EQ(static_cast<int>(d.ticks.size()), r.passes);
    ASSERT_FALSE(d.keys.empty());
    EXPECT_LE(d.keys.back().poll, d.polls);
    std::printf("recorded win: %s, %d passes, %d polls, score %d\n", recording_path(), r.passes, d.polls, r.score);
    static GameState won;
    won = game;

    // Replayed headless as the real program runs it: the same passes to the same end, with
    // the recording still running as the end box would open. Every draw of it leaves the
    // display as a frame drawn from scratch shows it.
    reset_game();
    start_frame_check();
    install_key_feed();
    begin_replay(d, true);
    seed_random(recording_seed(0));
    ASSERT_EQ(load_game_castle(), "");
    start_new_game();
    enter_player_name();
    show_intro();
    int passes = 0;
    bool ended = false;
    while (!ended && replaying() && passes <= r.passes) {
        ended = run_pass();
        ++passes;
    }
    EXPECT_TRUE(replaying()) << "the recording ran out before the end box";
    end_replay();
    const FrameCheck frames = stop_frame_check();
    EXPECT_EQ(frames.differing, 0) << "first at draw " << frames.first_draw << ", pixel (" << frames.first_x << ", "
                                   << frames.first_y << ")";
    EXPECT_GE(frames.draws, passes);
    std::printf("the replayed win: %ld draws, %ld frames sent, every one as a full draw shows it\n", frames.draws,
                frames.presented);
    EXPECT_TRUE(ended);
    EXPECT_EQ(passes, r.passes);
    EXPECT_EQ(game.current_room, won.current_room);
    EXPECT_EQ(game.player_x, won.player_x);
    EXPECT_EQ(game.player_y, won.player_y);
    EXPECT_EQ(game.health, won.health);
    EXPECT_EQ(game.carried, won.carried);
    EXPECT_EQ(std::memcmp(game.items, won.items, sizeof game.items), 0);
    EXPECT_EQ(std::memcmp(game.monsters, won.monsters, sizeof game.monsters), 0);
    EXPECT_EQ(compute_score(), r.score);

    // Beside it, what the replay must show: the score and the passes.
    const std::string figures = std::string(recording_path()) + ".score";
    std::FILE* f = std::fopen(figures.c_str(), "w");
    ASSERT_NE(f, nullptr) << figures;
    std::fprintf(f, "%d %d\n", r.score, r.passes);
    ASSERT_EQ(std::fclose(f), 0);
}

}  // namespace
