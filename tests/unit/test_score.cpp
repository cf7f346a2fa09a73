// The score of a game and when it raises the high score.
#include <gtest/gtest.h>

#include <cstdio>

#include "state/monster_table.h"
#include "state/item_table.h"
#include "persist/score.h"
#include "state/game_state.h"
#include "support/headless.h"

namespace {

// Every case starts from a state worth nothing: no rooms visited and no item in room 1. The tests
// also call SetUp() themselves before each row of their tables.
class Score : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        for (ItemRecord& it : game.items)
            it.room = 30;  // lying somewhere other than room 1
        game.rooms_visited = 0;
        std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Gorvil");
        game.high_score = 100000;
    }
    // Sets the flag and the count but leaves the item's room alone, so a case can have an item
    // both carried and lying in room 1.
    static void carry(int item)
    {
        game.carried |= item_flag(item);
        ++game.carried_count;
    }
};

TEST_F(Score, EachPartCounts)
{
    struct Case {
        const char* what;
        void (*set)();
        int score;
    } cases[] = {
        {"the Bat, two treasures and 10 rooms",
         [] {
             // 40 for the Bat, 2 x 50 for the treasures and 10 x 3 for the rooms make 170.
             game.monsters[6].state = MONSTER_DEAD;
             carry(ITEM_CROWN);
             carry(ITEM_RUBY);
             game.rooms_visited = 10;
         },
         170},
        {"a treasure lying in room 1", [] { game.items[ITEM_HARP].room = 1; }, 50},
        {"a treasure lying in room 2", [] { game.items[ITEM_HARP].room = 2; }, 0},
        {"a treasure hidden in room 1", [] { game.items[ITEM_LARGE_GEM].room = 101; }, 0},
        {"carried and in room 1 counts once",
         [] {
             game.items[ITEM_DIAMOND].room = 1;
             carry(ITEM_DIAMOND);
         },
         50},
        {"items 0 to 8 never count",
         [] {
             // Each of these items is both carried and in room 1, yet neither way of counting may
             // add points.
             for (int i = 0; i < FIRST_TREASURE; ++i) {
                 game.items[i].room = 1;
                 game.carried |= item_flag(i);
             }
         },
         0},
        {"all thirteen treasures",
         [] {
             for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
                 game.items[i].room = 1;
         },
         650},
        {"dead Fairies add nothing",
         [] {
             game.monsters[MONSTER_FAIRY_A].state = MONSTER_DEAD;
             game.monsters[MONSTER_FAIRY_B].state = MONSTER_DEAD;
         },
         0},
        {"a living monster adds nothing", [] { game.monsters[0].state = MONSTER_ACTIVE; }, 0},
        {"every monster that can die",
         [] {
             // One term per moving monster, 620 in all; the 40 is the Bat's, record 6.
             for (int i = 0; i < MOVING_MONSTERS; ++i)
                 game.monsters[i].state = MONSTER_DEAD;
         },
         80 + 80 + 120 + 120 + 80 + 50 + 40 + 50},
    };
    for (const Case& c : cases) {
        // Without this, the Bat's death and the two carried treasures of the first case would add
        // to every later total.
        SetUp();
        c.set();
        EXPECT_EQ(compute_score(), c.score) << c.what;
    }
}

TEST_F(Score, OnlyABetterScoreMakesThePlayerTheHolder)
{
    struct Case {
        int high_score;
        const char* holder;
        int expected_high;
    } cases[] = {
        {121, "Sir Test", 150},    // beaten
        {150, "Sir Gorvil", 150},  // equal: the holder stays
        {151, "Sir Gorvil", 151},
    };
    for (const Case& c : cases) {
        // Also restores the holder's name, which the beaten case has changed to "Sir Test".
        SetUp();
        game.high_score = c.high_score;
        game.rooms_visited = 50;
        EXPECT_EQ(compute_score(), 150);
        // Must come before raise_high_score(), which may change the value; 50 rooms at 3 points
        // each give the 150.
        EXPECT_EQ(game.high_score, c.high_score) << "counting alone changes nothing";
        raise_high_score(150);
        EXPECT_STREQ(game.high_score_name, c.holder) << c.high_score;
        EXPECT_EQ(game.high_score, c.expected_high);
    }
}

}  // namespace
