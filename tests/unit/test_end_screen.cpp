// The "Game Over" box: its texts, the rows of treasures and monsters, and when it closes.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>

#include <cstring>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/data_files.h"
#include "persist/high_score.h"

#include "state/monster_table.h"
#include "shell/end_of_game.h"
#include "display/box_sizes.h"
#include "display/resources.h"
#include "state/item_table.h"
#include "shell/castle_choice.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "support/box_checks.h"
#include "support/headless.h"

namespace {

constexpr int BOX_W = 432;  // 416 + 16: every line is narrower than 416 in the test font
constexpr int BOX_H = END_BOX_H;
constexpr int BOX_X = (FRAME_W - BOX_W) / 2;
constexpr int BOX_Y = (FRAME_H - BOX_H) / 2;

// The colour in the middle of the 32-pixel picture at column k of a row of n.
int picture_colour(int n, int k, int row_y)
{
    return shown(BOX_X + (BOX_W - 32 * n) / 2 + 32 * k + 16, BOX_Y + row_y + 16);
}

class EndScreen : public ::testing::Test {
protected:
    // The high score is kept the moment the box is built: in a folder of this test's own.
    std::string folder = temp_path("end_screen");

    void SetUp() override
    {
        mkdir(folder.c_str(), 0755);
        std::remove((folder + "/hiscore.dat").c_str());
        set_player_folder(folder);
        reset_game();
        for (ItemRecord& it : game.items)
            it.room = 30;
        game.rooms_visited = 10;
        std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Gorvil");
        game.high_score = 121;
        clear_to_color(test_display(), backdrop());
        keys.hold(KEY_ENTER);
    }
    void TearDown() override
    {
        std::remove((folder + "/hiscore.dat").c_str());
        rmdir(folder.c_str());
    }
};

TEST_F(EndScreen, EachOutcomeHasItsText)
{
    const char* texts[] = {"You Have Escaped the Castle!", "You Died!", "You Are A Cowered!"};
    for (int outcome = 0; outcome < 3; ++outcome) {
        SetUp();
        show_end_screen(outcome);
        expect_box_at(BOX_X, BOX_Y, BOX_W, BOX_H);
        EXPECT_TRUE(centred_text_shown("Game Over", BOX_X + BOX_W / 2, BOX_Y, white(), true));
        EXPECT_TRUE(centred_text_shown(texts[outcome], BOX_X + BOX_W / 2, BOX_Y + 24, white())) << outcome;
        EXPECT_TRUE(centred_text_shown("You have collected these Treasues", BOX_X + BOX_W / 2,
                                       BOX_Y + END_BOX_LINE_Y[2], white()));
        EXPECT_TRUE(centred_text_shown("You have killed these Monsters", BOX_X + BOX_W / 2, BOX_Y + END_BOX_LINE_Y[4],
                                       white()));
        EXPECT_TRUE(centred_text_shown("Your Score: 30", BOX_X + BOX_W / 2, BOX_Y + END_BOX_LINE_Y[6], white()));
        EXPECT_TRUE(centred_text_shown("(1550 is perfect)", BOX_X + BOX_W / 2, BOX_Y + END_BOX_LINE_Y[7], white()));
    }
}

TEST_F(EndScreen, EmptyRowsSayNoneInGreenAndInRed)
{
    game.monsters[MONSTER_FAIRY_A].state = MONSTER_DEAD;  // never shown
    game.monsters[MONSTER_VAMPIRE].room = -1;             // driven off, not killed
    game.items[ITEM_CROWN].room = 2;                      // a treasure outside room 1
    game.items[ITEM_SWORD].room = 1;                      // a tool in room 1
    show_end_screen(OUTCOME_QUIT);
    EXPECT_TRUE(centred_text_shown("None", BOX_X + BOX_W / 2, BOX_Y + END_BOX_TREASURE_ROW_Y, makecol(0, 255, 0)));
    EXPECT_TRUE(centred_text_shown("None", BOX_X + BOX_W / 2, BOX_Y + END_BOX_MONSTER_ROW_Y, makecol(255, 0, 0)));
}

TEST_F(EndScreen, AllThirteenTreasuresFillTheRowFrom8To423)
{
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        if (i % 2)
            game.items[i].room = 1;
        else
            game.carried |= item_flag(i);
    show_end_screen(OUTCOME_ESCAPED);
    expect_box_at(BOX_X, BOX_Y, BOX_W, BOX_H);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(picture_colour(13, k, END_BOX_TREASURE_ROW_Y), fixture_colour(OBJ_FIRST_ICON + FIRST_TREASURE + k))
            << k;
    // The icons' mask-coloured frames leave the box black: the row's ends lie at 8 and 423.
    EXPECT_EQ(shown(BOX_X + 8 + 8, BOX_Y + END_BOX_TREASURE_ROW_Y + 8),
              fixture_colour(OBJ_FIRST_ICON + FIRST_TREASURE));
    EXPECT_EQ(shown(BOX_X + 423 - 8, BOX_Y + END_BOX_TREASURE_ROW_Y + 23), fixture_colour(OBJ_FIRST_ICON + ITEM_CROWN));
    EXPECT_EQ(shown(BOX_X + 7, BOX_Y + END_BOX_TREASURE_ROW_Y + 16), makecol(0, 0, 0));
    EXPECT_TRUE(centred_text_shown("Your Score: 680", BOX_X + BOX_W / 2, BOX_Y + END_BOX_LINE_Y[6], white()));
}

TEST_F(EndScreen, KilledMonstersShowTheirPortraitsInRecordOrder)
{
    game.monsters[6].state = MONSTER_DEAD;  // the Bat, set 4
    game.monsters[0].state = MONSTER_DEAD;  // the Stone Gollem, set 0
    game.monsters[MONSTER_FAIRY_B].state = MONSTER_DEAD;
    show_end_screen(OUTCOME_DIED);
    EXPECT_EQ(picture_colour(2, 0, END_BOX_MONSTER_ROW_Y), fixture_colour(monster_frame_base[0] + 4));
    EXPECT_EQ(picture_colour(2, 1, END_BOX_MONSTER_ROW_Y), fixture_colour(monster_frame_base[4] + 4));
    EXPECT_EQ(picture_colour(2, 2, END_BOX_MONSTER_ROW_Y), makecol(0, 0, 0));  // no third
    EXPECT_TRUE(centred_text_shown("Your Score: 150", BOX_X + BOX_W / 2, BOX_Y + END_BOX_LINE_Y[6], white()));
}

TEST_F(EndScreen, TheScoreRaisesTheHighScoreAndTheBoxClosesOnItsKeys)
{
    struct Case {
        int key, at;
    } cases[] = {{KEY_ENTER, 0}, {KEY_ENTER_PAD, 3}, {KEY_ESC, 2}, {KEY_SPACE, 5}};
    for (const Case& c : cases) {
        SetUp();
        new_key_script();
        keys.hold(KEY_Y);  // not a closing key
        keys.hold(c.key, c.at);
        game.rooms_visited = 50;
        show_end_screen(OUTCOME_QUIT);
        EXPECT_EQ(keys.now, c.at) << c.key;
        EXPECT_EQ(game.high_score, 150);
        EXPECT_STREQ(game.high_score_name, "Sir Test");
        // Already in the file, before the box is closed.
        read_high_score();
        EXPECT_EQ(game.high_score, 150);
        EXPECT_STREQ(game.high_score_name, "Sir Test");
    }
    // While the box waits for its key, the file already holds the new high score.
    SetUp();
    new_key_script();
    keys.hold(KEY_ENTER, 2);
    game.rooms_visited = 50;
    static bool kept_while_open;
    kept_while_open = false;
    at_wait_poll = [] {
        static GameState now;
        now = game;
        read_high_score();
        kept_while_open = game.high_score == 150 && std::strcmp(game.high_score_name, "Sir Test") == 0;
        game = now;
    };
    show_end_screen(OUTCOME_QUIT);
    at_wait_poll = nullptr;
    EXPECT_TRUE(kept_while_open) << "the high score was not in the file while the end box was open";
}

// A maker's game begun in another room (--start) keeps no best score, however good its score.
TEST_F(EndScreen, AGameBegunInAMakersStartRoomKeepsNoBestScore)
{
    Options options;
    options.start_room = 5;
    ASSERT_TRUE(choose_castle(options));
    EXPECT_FALSE(castle_keeps_best_score());
    game.rooms_visited = 50;
    show_end_screen(OUTCOME_QUIT);
    EXPECT_TRUE(centred_text_shown("Your Score: 150", BOX_X + BOX_W / 2, BOX_Y + END_BOX_LINE_Y[6], white()));
    EXPECT_EQ(game.high_score, 121);
    EXPECT_STREQ(game.high_score_name, "Sir Gorvil");
    EXPECT_FALSE(std::ifstream(folder + "/hiscore.dat").good());
    // Without the start room, the same game keeps it.
    reset_castle_choice();
    SetUp();
    game.rooms_visited = 50;
    show_end_screen(OUTCOME_QUIT);
    EXPECT_EQ(game.high_score, 150);
}

}  // namespace
