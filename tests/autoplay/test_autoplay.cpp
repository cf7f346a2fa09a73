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

namespace {

constexpr uint32_t DEFAULT_SEED = 1;

// AUTOPLAY_SEED in the environment plays another seed.
uint32_t seed()
{
    const char* s = std::getenv("AUTOPLAY_SEED");
    return s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : DEFAULT_SEED;
}

TEST(Autoplay, WinsTheCastleWithAllThirteenTreasures)
{
    reset_game();
    AutoplayOptions options;
    options.seed = seed();
    const AutoplayResult r = play_game(options);
    ASSERT_EQ(r.start_fault, "");
    std::printf("seed %u, route: %d passes, %d searches (%.2f s), %d replans, health %d\n", options.seed, r.passes, r.plans,
                r.search_seconds, r.replans, r.health);
    for (const std::string& line : r.log)
        std::printf("%s\n", line.c_str());

    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(game_over);
    EXPECT_EQ(game.current_room, WAY_OUT_ROOM);
    EXPECT_GT(game.health, 0);
    EXPECT_EQ(decide_outcome(), OUTCOME_ESCAPED);
    for (int i = ITEM_CRYSTAL_BALL; i < ITEM_COUNT; ++i)
        EXPECT_TRUE((game.carried & item_flag(i)) || game.items[i].room == START_ROOM) << game.items[i].name;
    EXPECT_EQ(r.treasures, 13);
}

}  // namespace
