// The player program plays the built castle from the name box to the way out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "autoplay/autoplayer.h"
#include "autoplay/planner.h"
#include "items/item_table.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "support/headless.h"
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
    EXPECT_EQ(game.current_room, WAY_OUT_ROOM);
    EXPECT_GT(game.health, 0);
    EXPECT_EQ(decide_outcome(), OUTCOME_ESCAPED);
    for (int i = ITEM_CRYSTAL_BALL; i < ITEM_COUNT; ++i)
        EXPECT_TRUE((game.carried & item_flag(i)) || game.items[i].room == START_ROOM) << game.items[i].name;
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

TEST(Autoplay, WinsTheCastleWithAllThirteenTreasures)
{
    reset_game();
    AutoplayOptions options;
    options.seed = seed();
    const AutoplayResult r = play_game(options);
    expect_escape_with_all_treasures(r, options.seed);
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

}  // namespace
