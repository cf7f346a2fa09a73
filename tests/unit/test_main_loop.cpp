// One pass of the main loop: the order of the arrows and commands, the way out, quitting,
// the monster tick, and how the game's end is decided.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>

#include "display/boxes.h"
#include "display/screen.h"
#include "state/item_table.h"
#include "devices/clock.h"
#include "state/game_state.h"
#include "shell/main_loop.h"
#include "state/geometry.h"
#include "state/monster_table.h"
#include "support/headless.h"

namespace {

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        open_room(1);
        game.player_x = 320;
        game.player_y = 320;
    }
};

TEST_F(MainLoop, HeldArrowsAllActInTheOrderLeftRightUpDown)
{
    struct Case {
        const char* what;
        int first, second;  // held together
        bool wall;          // a wall up and to the left
        int end_x, end_y, dir;
    } cases[] = {
        // Left-then-up ends elsewhere than up-then-left would.
        {"left and up by a wall", KEY_LEFT, KEY_UP, true, 304, 320, DIR_UP},
        {"up and left by a wall", KEY_UP, KEY_LEFT, true, 304, 320, DIR_UP},
        {"right and left", KEY_RIGHT, KEY_LEFT, false, 320, 320, DIR_RIGHT},
        {"down and up", KEY_DOWN, KEY_UP, false, 320, 320, DIR_DOWN},
        {"left and down", KEY_LEFT, KEY_DOWN, false, 304, 336, DIR_DOWN},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.wall)
            game.rooms[0].tiles[9][9] = 'c';
        keys.hold(c.first);
        keys.hold(c.second);
        EXPECT_FALSE(run_pass()) << c.what;
        EXPECT_EQ(game.player_x, c.end_x) << c.what;
        EXPECT_EQ(game.player_y, c.end_y) << c.what;
        EXPECT_EQ(game.player_dir, c.dir) << c.what;
    }
}

TEST_F(MainLoop, TheArrowsAfterAStairsWaitAreTheOnesHeldWhenItEnds)
{
    // LEFT runs into stairs and waits until poll 4 for its release; UP and DOWN come after it
    // in the pass, in the room the stairs lead to, as they are held once the wait is over.
    struct Case {
        const char* what;
        int key, from, until;
        int end_y, dir;
    } cases[] = {
        {"UP let go during the wait: no step up", KEY_UP, 0, 2, 320, DIR_RIGHT},
        {"DOWN pressed during the wait: a step down", KEY_DOWN, 2, 6, 336, DIR_DOWN},
        {"UP held throughout: a step up", KEY_UP, 0, 6, 304, DIR_UP},
    };
    for (const Case& c : cases) {
        SetUp();
        open_room(5);
        game.rooms[0].tiles[10][9] = 'n';
        game.rooms[0].exits[EXIT_STAIR_N] = 5;
        keys.hold(KEY_LEFT, 0, 4);
        keys.hold(c.key, c.from, c.until);
        EXPECT_FALSE(run_pass()) << c.what;
        EXPECT_EQ(keys.now, 4) << c.what;
        EXPECT_EQ(game.current_room, 5) << c.what;
        EXPECT_EQ(game.player_x, 320) << c.what;
        EXPECT_EQ(game.player_y, c.end_y) << c.what;
        EXPECT_EQ(game.player_dir, c.dir) << c.what;
    }
}

TEST_F(MainLoop, QAddsAHundredHealthOncePerPress)
{
    game.health = 250;
    keys.hold(KEY_Q);
    run_pass();
    run_pass();
    EXPECT_EQ(game.health, 350);
    EXPECT_FALSE(game_over);
}

TEST_F(MainLoop, ThePositionLineFollowsTheTKeyPassForPass)
{
    keys.hold(KEY_T, 1, 2);
    const bool shown[] = {false, true, false};
    for (bool want : shown) {
        run_pass();
        EXPECT_EQ(position_line_shown(), want) << "poll " << keys.now;
        ++keys.now;
    }
}

TEST_F(MainLoop, EnteringTheWayOutEndsTheGameAfterThePass)
{
    game.current_room = 83;
    game.player_x = 736;
    game.rooms[82].exits[EXIT_RIGHT] = 84;
    keys.hold(KEY_RIGHT, 0, 1);
    keys.hold(KEY_Q, 0, 1);
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(game.current_room, 84);
    EXPECT_TRUE(game_over);
    EXPECT_EQ(game.health, 300);  // the commands of the pass still ran
    EXPECT_EQ(decide_outcome(), OUTCOME_ESCAPED);
}

TEST_F(MainLoop, TheOutcomeFollowsGameOverHealthAndDrowning)
{
    struct Case {
        bool over;
        int health;
        bool drowned;
        int outcome;
    } cases[] = {
        {true, 1, false, OUTCOME_ESCAPED}, {true, 0, false, OUTCOME_DIED},  {true, -7, false, OUTCOME_DIED},
        {true, 900, true, OUTCOME_DIED},   {false, 0, false, OUTCOME_QUIT}, {false, 200, false, OUTCOME_QUIT},
    };
    for (const Case& c : cases) {
        reset_game();
        game_over = c.over;
        game.health = c.health;
        player_drowned = c.drowned;
        EXPECT_EQ(decide_outcome(), c.outcome) << c.over << " " << c.health << " " << c.drowned;
    }
}

// The pass that kills the knight drew its frame before the blow: the end box stands over the
// frame drawn again, whose health and message lines are the blow's.
TEST_F(MainLoop, TheEndBoxAfterADeathStandsOverTheKillingBlow)
{
    MonsterRecord& m = game.monsters[0];  // the Stone Gollem, 4 a hit, beside the knight
    m.room = 1;
    m.state = MONSTER_ACTIVE;
    m.x = 352;
    m.y = 320;
    game.health = 4;
    monster_tick = 1;
    script_random({0});  // the strike hits
    EXPECT_TRUE(run_pass());
    ASSERT_EQ(game.health, 0);
    ASSERT_EQ(decide_outcome(), OUTCOME_DIED);
    keys.hold(KEY_ENTER, keys.now + 1);
    show_the_end(true);
    BITMAP* blow = create_bitmap(FRAME_W, FRAME_H);
    compose_frame(blow, false);
    // Below the box: the message lines and the status lines, as the blow left them.
    int differ = 0;
    for (int y = 560; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x)
            differ += getpixel(test_display(), x, y) != getpixel(blow, x, y);
    EXPECT_EQ(differ, 0) << "the frame under the end box is the one before the blow";
    destroy_bitmap(blow);
}

TEST_F(MainLoop, EscapeAndYesQuits)
{
    for (int quit_key : {KEY_ESC, KEY_F10}) {
        SetUp();
        keys.hold(quit_key);
        keys.hold(KEY_Y, 2);
        EXPECT_TRUE(run_pass());
        EXPECT_EQ(keys.now, 2);  // the question waited for the answer
        EXPECT_FALSE(game_over);
        EXPECT_EQ(decide_outcome(), OUTCOME_QUIT);
    }
}

TEST_F(MainLoop, NoWithEscapeStillHeldAsksAgainOnlyAfterEscapeIsPressedAgain)
{
    keys.hold(KEY_ESC, 0, 2);
    keys.hold(KEY_N, 0, 1);
    keys.hold(KEY_ESC, 3);
    keys.hold(KEY_Y, 3);
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 0);
    EXPECT_FALSE(run_pass());  // ESC still down from the same press: no question
    EXPECT_EQ(keys.now, 0);
    keys.now = 2;  // released
    EXPECT_FALSE(run_pass());
    keys.now = 3;  // pressed again, Y held
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(decide_outcome(), OUTCOME_QUIT);
}

TEST_F(MainLoop, QuittingInThePassThatEndedTheGameIsNotAQuit)
{
    game.current_room = 84;
    keys.hold(KEY_ESC);
    keys.hold(KEY_Y);
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(decide_outcome(), OUTCOME_ESCAPED);
}

TEST_F(MainLoop, TheMonsterStepRunsOnlyOnATickAndClearsIt)
{
    MonsterRecord& m = game.monsters[0];
    m.room = 1;
    m.state = MONSTER_ACTIVE;
    m.x = 448;
    m.y = 320;
    script_random({});

    run_pass();
    EXPECT_EQ(m.x, 448);

    monster_tick = 1;
    run_pass();
    EXPECT_EQ(m.x, 440);
    EXPECT_EQ(monster_tick, 0);

    run_pass();
    EXPECT_EQ(m.x, 440);
}

TEST_F(MainLoop, TheMonsterStrikesAfterThePlayersStepInTheSamePass)
{
    MonsterRecord& m = game.monsters[0];
    m.room = 1;
    m.state = MONSTER_ACTIVE;
    m.x = 360;
    m.y = 320;
    monster_tick = 1;
    keys.hold(KEY_RIGHT, 0, 1);
    script_random({9, 0});  // the player's attack misses, the monster's strike hits
    run_pass();
    EXPECT_EQ(game.player_x, 328);
    EXPECT_STREQ(game.message_line1, "You Missed The Stone Gollem!");
    EXPECT_STREQ(game.message_line2, "The Stone Gollem Hit You!");
    EXPECT_EQ(game.health, 196);
}

TEST_F(MainLoop, ClosingTheInventoryWithSpaceSearchesNothingUntilSpaceIsPressedAgain)
{
    game.rooms[0].tiles[10][10] = '#';
    game.items[ITEM_NECKLACE].room = 101;  // hidden in room 1
    keys.hold(KEY_I, 0, 1);
    keys.hold(KEY_SPACE, 2, 4);
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 2);  // the box closed as SPACE went down
    EXPECT_FALSE(run_pass());
    EXPECT_FALSE(game.carried & item_flag(ITEM_NECKLACE));
    keys.now = 4;  // released, then pressed again
    run_pass();
    keys.hold(KEY_SPACE, 5, 6);
    keys.now = 5;
    run_pass();
    EXPECT_TRUE(game.carried & item_flag(ITEM_NECKLACE));
    EXPECT_EQ(game.carried_count, 1);
}

TEST_F(MainLoop, ClosingTheInventoryOrTheIntroductionWithEscapeAsksNothing)
{
    struct Case {
        const char* what;
        int esc_from;                // ESC goes down at this poll and stays down two more
        std::function<bool()> open;  // shows the box; true when the game ended
    } cases[] = {
        {"the inventory, opened by I", 2,
         [] {
             keys.hold(KEY_I, 0, 1);
             return run_pass();
         }},
        {"the introduction", 1,
         [] {
             show_intro();
             return false;
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        keys.hold(KEY_ESC, c.esc_from, c.esc_from + 2);
        keys.hold(KEY_N, c.esc_from + 10);  // a quit question asked by mistake waits for this
        EXPECT_FALSE(c.open()) << c.what;
        EXPECT_EQ(keys.now, c.esc_from) << c.what;  // the box closed as ESC went down
        EXPECT_FALSE(run_pass()) << c.what;         // ESC still held: no quit question
        EXPECT_EQ(keys.now, c.esc_from) << c.what;
    }
}

TEST_F(MainLoop, EscapeThatClosesTheChooserIsNotTakenForQuitting)
{
    game.carried = item_flag(ITEM_LAMP);
    game.carried_count = 1;
    keys.hold(KEY_D, 0, 1);
    keys.hold(KEY_ESC, 2, 5);  // the chooser returns only once ESC is up again
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 5);
    EXPECT_EQ(game.carried_count, 1);
}

}  // namespace
