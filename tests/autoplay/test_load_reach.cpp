// The load check's reach, against saves of a real won game: a room marked visited, or an item
// taken, beyond a way the save shows shut is refused; the same edits within reach load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "player/autoplayer.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/monster_table.h"
#include "support/headless.h"

namespace {

struct Saves {
    std::vector<std::vector<uint8_t>> streams;  // every 250th pass
    std::vector<int> rooms;                     // the room of each
} saves;

void keep_save()
{
    static int passes = 0;
    if (++passes % 250 == 0) {
        saves.streams.push_back(saved_game_stream());
        saves.rooms.push_back(game.current_room);
    }
}

// Every room of a save not visited, marked visited (with the count kept agreeing); every item
// not carried, carried (the count and the chooser's limit kept). How many the check refuses.
struct Counts {
    int edits = 0, refused = 0;
};

Counts edit_rooms(const std::vector<uint8_t>& stream, std::vector<int>& refused_rooms)
{
    Counts c;
    SavedGame base;
    EXPECT_TRUE(parse_saved_game(stream, base));
    EXPECT_EQ(saved_game_fault(base), nullptr) << "the real save itself";
    for (int n = 1; n <= SAVED_VISITED_ROOMS; ++n) {
        if (base.visited[n - 1])
            continue;
        static SavedGame s;
        s = base;
        s.visited[n - 1] = 1;
        ++s.rooms_visited;
        ++c.edits;
        if (saved_game_fault(s)) {
            ++c.refused;
            refused_rooms.push_back(n);
        }
    }
    return c;
}

TEST(LoadReach, RoomsBeyondShutWaysAreRefusedAndRoomsWithinReachLoad)
{
    reset_game();
    AutoplayOptions options;
    options.after_pass = keep_save;
    const AutoplayResult r = play_game(options);
    ASSERT_TRUE(r.ended);
    ASSERT_GE(saves.streams.size(), 4u);

    // Early in the game, the dark room's door is shut and the Lamp not yet found: the rooms
    // behind the door (the dungeon) cannot have been entered.
    std::vector<int> early;
    const Counts first = edit_rooms(saves.streams.front(), early);
    std::string names;
    for (int n : early)
        names += " " + std::to_string(n);
    std::printf("the save of pass 250: %d of %d rooms marked visited refused:%s\n", first.refused, first.edits,
                names.c_str());
    for (int n : {70, 79, 80, 81, 82, 83})
        EXPECT_NE(std::find(early.begin(), early.end(), n), early.end()) << "room " << n;
    EXPECT_GT(first.refused, 0);
    EXPECT_LT(first.refused, first.edits) << "rooms within reach load";

    // Every save of the game: what it refuses shrinks as the ways open, and the last save,
    // with every way open, refuses none.
    int total_edits = 0, total_refused = 0, last = -1;
    for (std::size_t k = 0; k < saves.streams.size(); ++k) {
        std::vector<int> refused;
        const Counts c = edit_rooms(saves.streams[k], refused);
        total_edits += c.edits;
        total_refused += c.refused;
        last = c.refused;
    }
    EXPECT_EQ(last, 0) << "the game's last save, every way open";
    std::printf("%zu saves of the won game: %d of %d rooms marked visited refused\n", saves.streams.size(),
                total_refused, total_edits);

    // An item taken from a room behind the shut door: the Scepter (the vault, room 83).
    SavedGame s;
    ASSERT_TRUE(parse_saved_game(saves.streams.front(), s));
    ASSERT_FALSE(s.carried & item_flag(ITEM_SCEPTER));
    const ItemRecord& home = castle.items[ITEM_SCEPTER];
    s.tiles[home.room - 1][home.row - 1][home.col - 1] = ' ';  // its letter gone from where it lay
    s.carried |= item_flag(ITEM_SCEPTER);
    ++s.carried_count;
    const char* fault = saved_game_fault(s);
    ASSERT_NE(fault, nullptr);
    EXPECT_STREQ(fault, "an item taken from a place the ways open cannot reach");

    // The dark room's door open while the Key lies behind the Fairies, who still stand.
    ASSERT_TRUE(parse_saved_game(saves.streams.front(), s));
    const CastlePlaces& p = castle.places;
    for (int col : {p.dark_door_col_a, p.dark_door_col_b})
        s.tiles[p.dark_room - 1][p.dark_door_row][col] = ' ';
    fault = saved_game_fault(s);
    ASSERT_NE(fault, nullptr);
    EXPECT_STREQ(fault, "a way opened without its item within reach");
}

// Hit points a monster can be left with: no count of blows of 10 to 19 takes off 1 to 9.
TEST(LoadReach, HitPointsNoCountOfBlowsLeavesAreRefused)
{
    ASSERT_FALSE(saves.streams.empty()) << "runs after the won game above";
    int edits = 0, refused = 0, wrongly = 0;
    for (const std::vector<uint8_t>& stream : saves.streams) {
        SavedGame base;
        ASSERT_TRUE(parse_saved_game(stream, base));
        for (int m = 0; m < MOVING_MONSTERS; ++m) {
            const int home = castle.monsters[m].hit_points;
            const int room = castle.monsters[m].room;
            if (base.monsters[m].hit_points <= 0 || (!base.visited[room - 1] && room != base.current_room))
                continue;  // dead, or of a room never entered: as the new game left it
            for (int left = 1; left < home; ++left) {
                static SavedGame s;
                s = base;
                s.monsters[m].hit_points = left;
                ++edits;
                const bool out = saved_game_fault(s) != nullptr;
                refused += out;
                wrongly += out != (home - left < 10);
            }
        }
    }
    std::printf("%d hit point edits of real saves: %d refused (every loss of 1 to 9 from the table's, and no other)\n",
                edits, refused);
    EXPECT_GT(edits, 0);
    EXPECT_EQ(wrongly, 0);
}

}  // namespace

namespace {

struct KeepWatch {
    long checked = 0, refused = 0;
    std::string first;
} keep_watch;

// After every pass of the second castle's win: the game as F1 would save it loads.
void check_keep_pass()
{
    if (game_has_ended())
        return;
    static SavedGame s;
    ++keep_watch.checked;
    if (!parse_saved_game(saved_game_stream(), s))
        return;
    if (const char* fault = saved_game_fault(s))
        if (keep_watch.refused++ == 0)
            keep_watch.first = std::string("room ") + std::to_string(game.current_room) + ": " + fault;
}

// The second castle's won game, with its own walk: no pass refused.
TEST(LoadReach, EveryPassOfHarrowmereKeepsWinLoads)
{
    reset_game();
    AutoplayOptions options;
    options.castle_folder = HARROWMERE_DIR;
    options.after_pass = check_keep_pass;
    const AutoplayResult r = play_game(options);
    EXPECT_STREQ(castle.title, "Harrowmere Keep");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.treasures, 13);
    EXPECT_EQ(keep_watch.refused, 0) << keep_watch.first;
    EXPECT_GT(keep_watch.checked, 1000);
    std::printf("Harrowmere Keep: %ld passes saved and checked, %ld refused\n", keep_watch.checked, keep_watch.refused);
}

}  // namespace

namespace {

// Games of other seeds, stopped midway (as a player stops, to save), in both castles: no pass
// of them refused.
TEST(LoadReach, EveryPassOfGamesOfOtherSeedsStoppedMidwayLoads)
{
    struct Game {
        const char* castle_folder;
        uint32_t seed;
        int passes;
    };
    const Game games[] = {{"", 2, 2500}, {"", 3, 5000}, {HARROWMERE_DIR, 2, 1500}, {HARROWMERE_DIR, 3, 3000}};
    for (const Game& g : games) {
        reset_game();
        keep_watch = KeepWatch();
        AutoplayOptions options;
        options.castle_folder = g.castle_folder;
        options.seed = g.seed;
        options.max_passes = g.passes;
        options.after_pass = check_keep_pass;
        const AutoplayResult r = play_game(options);
        EXPECT_FALSE(r.ended) << "stopped midway";
        EXPECT_GE(r.passes, g.passes);  // it stops once the move under way is done
        EXPECT_EQ(keep_watch.checked, r.passes);
        EXPECT_EQ(keep_watch.refused, 0) << castle.title << ", seed " << g.seed << ": " << keep_watch.first;
        std::printf("%s, seed %u, stopped after %d passes in room %d: %ld passes checked, %ld refused\n", castle.title,
                    g.seed, r.passes, game.current_room, keep_watch.checked, keep_watch.refused);
    }
}

}  // namespace
