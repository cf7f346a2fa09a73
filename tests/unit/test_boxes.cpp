// The modal boxes: yes/no question, introduction, inventory and the name entry.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/boxes.h"
#include "display/resources.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "support/box_checks.h"
#include "support/headless.h"

namespace {

int white() { return makecol(255, 255, 255); }
int black() { return makecol(0, 0, 0); }
int name_blue() { return makecol(100, 100, 255); }

class Boxes : public ::testing::Test {
  protected:
    void SetUp() override
    {
        reset_game();
        clear_to_color(test_display(), backdrop());
    }
};

// ---- confirm_box ----

TEST_F(Boxes, ConfirmAnswersYForYesAndNForNoYWinning)
{
    struct Case {
        std::vector<int> keys;
        bool answer;
    } cases[] = {{{KEY_Y}, true}, {{KEY_N}, false}, {{KEY_Y, KEY_N}, true}, {{KEY_N, KEY_Y}, true}};
    for (const Case& c : cases) {
        keys = KeyScript();
        keys.hold(KEY_ESC);     // other keys do not answer
        keys.hold(KEY_ENTER);
        for (int k : c.keys)
            keys.hold(k, 4);   // never released: the box does not wait for that
        EXPECT_EQ(confirm_box("Are You Sure That You", "Want To Quit? <Y/N>"), c.answer);
        EXPECT_EQ(keys.now, 4);
    }
}

TEST_F(Boxes, ConfirmReturnsAtOnceWhenTheAnswerIsAlreadyHeld)
{
    keys.hold(KEY_N);
    EXPECT_FALSE(confirm_box("Are You Sure That You", "Want To Quit? <Y/N>"));
    EXPECT_EQ(keys.now, 0);
}

TEST_F(Boxes, ConfirmBoxIsAsWideAsItsWidestLinePlus16)
{
    struct Case {
        const char* line1;
        const char* line2;
    } cases[] = {
        {"Are You Sure You Want To Load A Saved Game", "This Will End The Current Game? <Y/N>"},
        {"Short", "Saved Game? <Y/N> and a longer line"},
    };
    for (const Case& c : cases) {
        SetUp();
        keys.hold(KEY_Y);
        confirm_box(c.line1, c.line2);
        const int w = std::max(text_length(font, c.line1), text_length(font, c.line2)) + 16;
        const int x = (1024 - w) / 2, y = (768 - 136) / 2;
        expect_box_at(x, y, w, 136);
        EXPECT_TRUE(centred_text_shown("Are You Sure?", x + w / 2, y, white(), true)) << c.line1;
        EXPECT_TRUE(centred_text_shown(c.line1, x + w / 2, y + 60, white())) << c.line1;
        EXPECT_TRUE(centred_text_shown(c.line2, x + w / 2, y + 92, white())) << c.line1;
    }
}

// ---- show_intro, show_inventory ----

TEST_F(Boxes, IntroBoxPlaceAndLines)
{
    keys.hold(KEY_SPACE);
    show_intro();
    const int w = text_length(font, "You are trapped in a deserted Castle   ") + 8;   // 39 characters
    const int x = (1024 - w) / 2, y = (768 - 488) / 2;
    expect_box_at(x, y, w, 488);
    EXPECT_TRUE(centred_text_shown("Dravnor", x + w / 2, y, white(), true));
    EXPECT_TRUE(region_shows(x + 4, y + 24 + 32 * 9 - 4, w - 8, 16, {{"the Search key. To  attack  monsters", x + 8,
                                                                        y + 24 + 32 * 9}},
                             white()));
    EXPECT_TRUE(region_shows(x + 4, y + 24 + 32 * 13 - 4, w - 8, 16,
                             {{"at the wall in the courtyard.", x + 8, y + 24 + 32 * 13}}, white()));
}

TEST_F(Boxes, IntroAndInventoryCloseOnTheirFourKeysWithoutAwaitingTheRelease)
{
    for (void (*box)() : {show_intro, show_inventory})
        for (int key : {KEY_ENTER, KEY_ENTER_PAD, KEY_ESC, KEY_SPACE}) {
            keys = KeyScript();
            keys.hold(KEY_I);   // the inventory's own key, still held, does not close it
            keys.hold(KEY_Y);
            keys.hold(key, 5);
            box();
            EXPECT_EQ(keys.now, 5) << key;
        }
}

TEST_F(Boxes, InventoryBoxSizes)
{
    keys.hold(KEY_ESC);
    show_inventory();
    expect_box_at(412, (768 - 66) / 2, 200, 66);
    EXPECT_TRUE(centred_text_shown("Inventory", 512, (768 - 66) / 2, white(), true));
    EXPECT_TRUE(region_shows(412 + 4, 351 + 20, 192, 16, {{"Nothing", 412 + 8, 351 + 24}}, white()));

    SetUp();
    keys.hold(KEY_ESC);
    const int carried[] = {ITEM_LAMP, ITEM_KEY, ITEM_HELMET, ITEM_RUBY, ITEM_HARP, ITEM_CROWN};
    for (int i : carried)
        game.carried |= item_flag(i);
    game.carried_count = 6;
    show_inventory();
    const int top = (768 - 244) / 2;
    expect_box_at(412, top, 200, 244);
    for (int k = 0; k < 6; ++k) {
        const int row = top + 24 + 32 * k;
        EXPECT_EQ(shown(412 + 8 + 16, row + 16), fixture_colour(OBJ_FIRST_ICON + carried[k])) << k;
        EXPECT_EQ(shown(412 + 8 + 2, row + 2), black()) << k;   // the icon's mask stays clear
    }
    EXPECT_TRUE(region_shows(412 + 36, top + 24 + 32 * 2 - 4, 160, 16, {{"Helmet", 412 + 40, top + 24 + 64}}, white()));
}

// ---- enter_player_name ----

// The new game's values are start_new_game's (test_new_game.cpp): the box only asks.
TEST_F(Boxes, NameEntrySetsOnlyTheName)
{
    game.player_x = 96;
    game.current_room = 30;
    game.health = 5;
    game.carried = 0x5;
    game.carried_count = 2;
    keys.type("Bob\r");
    enter_player_name();
    EXPECT_STREQ(game.player_name, "Sir Bob");
    EXPECT_EQ(game.player_x, 96);
    EXPECT_EQ(game.current_room, 30);
    EXPECT_EQ(game.health, 5);
    EXPECT_EQ(game.carried, 0x5);
    EXPECT_EQ(game.carried_count, 2);
}

TEST_F(Boxes, NameEntryKeepsThePrefixAndFifteenCharacters)
{
    struct Case {
        std::string keys;
        const char* name;
    } cases[] = {
        {"\b\b\b\rX\r", "Sir X"},                         // "Sir " stays; ENTER refused until more
        {" \r", "Sir  "},                                 // a single space is enough
        {"ABCDEFGHIJKLMN\r", "Sir ABCDEFGHIJK"},          // 15 characters at most
        {"ABCDEFGHIJKLMN\b\bZ\r", "Sir ABCDEFGHIZ"},      // backspace still works when full
        {"Al\b\b\b\b\rTo\r", "Sir To"},
        {"a1b!c.-9_\r", "Sir abc"},                       // digits and punctuation ignored
        {std::string("Z\0z\x7f\xc4\t\n", 7) + "q\r", "Sir Zzq"},   // so are codes without a letter
    };
    for (const Case& c : cases) {
        SetUp();
        keys.type(c.keys);
        enter_player_name();
        EXPECT_STREQ(game.player_name, c.name);
        EXPECT_TRUE(keys.chars.empty()) << c.name;   // entry ended on the last ENTER
    }
}

TEST_F(Boxes, NameEntryDrawsTheGameBehindItsBoxAndTheNameInBlue)
{
    keys.type("Ann\r");
    enter_player_name();
    // The game screen of room 1 lies behind the box.
    EXPECT_EQ(shown(8 + 32 + 4, 8 + 32 + 4), fixture_colour(OBJ_FLOOR_TILE));
    EXPECT_EQ(shown(8 + 4, 8 + 4), fixture_colour(92));
    EXPECT_EQ(shown(0, 0), black());   // the border's cut corner
    // The box: as wide as its widest prompt line + 16, 208 tall, centred.
    const int w = text_length(font, "Please Enter Your Name") + 16;
    const int x = (1024 - w) / 2, y = (768 - 208) / 2;
    EXPECT_EQ(shown(x + 1, y + 1), white());
    EXPECT_EQ(shown(x + w - 2, y + 206), white());
    EXPECT_EQ(shown(x + w / 2, y + 207), white());
    EXPECT_EQ(shown(x + w - 1, y + 100), white());
    EXPECT_EQ(shown(x + 2, y + 205), black());
    EXPECT_TRUE(centred_text_shown("New Player", x + w / 2, y, white(), true));
    EXPECT_TRUE(centred_text_shown("Please Enter Your Name", x + w / 2, y + 64, white()));
    EXPECT_TRUE(centred_text_shown("Brave Knight!", x + w / 2, y + 96, white()));
    EXPECT_TRUE(centred_text_shown("Sir Ann", x + w / 2, y + 160, name_blue()));
}

TEST_F(Boxes, NameEntryWaitsWhileEnterIsHeldAtTheEnd)
{
    for (int key : {KEY_ENTER, KEY_ENTER_PAD}) {
        SetUp();
        keys.hold(key, 0, 40);
        keys.type("Bob\r");
        enter_player_name();
        EXPECT_EQ(keys.now, 40) << key;
    }
}

}  // namespace
