// The modal boxes: yes/no question, introduction, inventory and the name entry.
#include <allegro.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "devices/input.h"
#include "display/box_sizes.h"
#include "display/boxes.h"
#include "display/item_chooser.h"
#include "display/resources.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "support/box_checks.h"
#include "support/headless.h"

namespace {

int name_blue() { return makecol(100, 100, 255); }

// The introduction as the player must read it, row by row: the game's text, written out here
// so that the drawn box is held to it rather than to the code's own copy.
// clang-format off
const char* const INTRODUCTION[] = {
    "You are trapped in a deserted Castle   ",
    "and you must escape. It is rumored that",
    "the  castle is  full of treasures.  Can",
    "you find them all?                     ",
    "                                       ",
    "Use the cursor keypad to move your man ",
    "around the rooms.  To pick up a visible",
    "item,  just run into it.  To pick up an",
    "item not displayed  on  the screen, use",
    "the Search key. To  attack  monsters",
    "just  run  into  them,  but only if you",
    "have a weapon. There are 80+ rooms & 13",
    "treasures. To  see the High Score, look",
    "at the wall in the courtyard.          ",
};
// clang-format on
constexpr int INTRODUCTION_ROWS = sizeof INTRODUCTION / sizeof INTRODUCTION[0];

// A row as drawn text reads back: without its trailing blanks.
std::string drawn(const char* row)
{
    const std::string text = row;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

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
        BoxResult answer;
    } cases[] = {{{KEY_Y}, BoxResult::CHOSEN},
                 {{KEY_N}, BoxResult::CANCELLED},
                 {{KEY_Y, KEY_N}, BoxResult::CHOSEN},
                 {{KEY_N, KEY_Y}, BoxResult::CHOSEN}};
    for (const Case& c : cases) {
        new_key_script();
        keys.hold(KEY_ESC);  // other keys do not answer
        keys.hold(KEY_ENTER);
        for (int k : c.keys)
            keys.hold(k, 4);  // never released: the box does not wait for that
        EXPECT_EQ(confirm_box("Are You Sure That You", "Want To Quit? <Y/N>"), c.answer);
        EXPECT_EQ(keys.now, 4);
    }
}

// A wait that never ends (a key held for ever, waited for to be released) ends its test at
// once, with one failure, instead of a failure at every poll for ever.
void wait_unanswered()
{
    new_key_script();
    keys.hold(KEY_UP);
    try {
        wait_key_release(KEY_UP);
    } catch (const std::exception&) {
        return;
    }
}

TEST_F(Boxes, AWaitThatNeverEndsEndsTheTestAtOnce)
{
    EXPECT_NONFATAL_FAILURE(wait_unanswered(), "a wait for a key never ended");
    EXPECT_LT(keys.now, 1000) << "the wait went on after the failure";
}

TEST_F(Boxes, ConfirmReturnsAtOnceWhenTheAnswerIsAlreadyHeld)
{
    keys.hold(KEY_N);
    EXPECT_EQ(confirm_box("Are You Sure That You", "Want To Quit? <Y/N>"), BoxResult::CANCELLED);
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
        const int x = (FRAME_W - w) / 2, y = (FRAME_H - QUESTION_BOX_H) / 2;
        expect_box_at(x, y, w, QUESTION_BOX_H);
        EXPECT_TRUE(centred_text_shown("Are You Sure?", x + w / 2, y, white(), true)) << c.line1;
        EXPECT_TRUE(centred_text_shown(c.line1, x + w / 2, y + 60, white())) << c.line1;
        EXPECT_TRUE(centred_text_shown(c.line2, x + w / 2, y + 92, white())) << c.line1;
    }
}

// ---- the close button ----

// Every box, and the chooser, answers the close button the same way: WINDOW_CLOSED at the
// poll it is pressed, its press taken, so that nothing after the box sees it again.
TEST_F(Boxes, TheCloseButtonClosesEveryBoxWithOneAnswer)
{
    const struct {
        const char* box;
        std::function<BoxResult()> open;
    } boxes[] = {
        {"question", [] { return confirm_box("Are You Sure That You", "Want To Quit? <Y/N>"); }},
        {"introduction", [] { return show_intro(); }},
        {"inventory", [] { return show_inventory(); }},
        {"help", [] { return show_help("/home/knight", "/home/knight/.config/dravnor", "scale 1"); }},
        {"pause", [] { return show_paused(); }},
        {"name", [] { return enter_player_name(); }},
        {"chooser", [] { return choose_item("Use Item").result; }},
    };
    for (const auto& b : boxes) {
        SetUp();
        game.carried = item_flag(ITEM_LAMP);
        game.carried_count = 1;
        keys.hold(KEY_WINDOW_CLOSE, 3, 4);
        EXPECT_EQ(b.open(), BoxResult::WINDOW_CLOSED) << b.box;
        EXPECT_EQ(keys.now, 3) << b.box;
        EXPECT_FALSE(key_fresh(KEY_WINDOW_CLOSE)) << b.box;
    }
}

// ---- show_intro, show_inventory ----

constexpr char UNREADABLE = '\x01';

// The text a row of the display shows in the library font, read back cell by cell from the
// white pixels left of x_end; UNREADABLE for a cell that is no character of the font. Trailing blanks
// are dropped.
std::string read_text(int x, int y, int cells, int x_end)
{
    const int cell = text_length(font, " "), height = text_height(font);
    // Each printable character's white pixels, row by row.
    std::vector<std::vector<bool>> glyphs;
    BITMAP* glyph = create_bitmap(cell, height);
    for (int c = ' '; c <= '~'; ++c) {
        const char text[2] = {static_cast<char>(c), '\0'};
        clear_to_color(glyph, black());
        textout_ex(glyph, font, text, 0, 0, white(), -1);
        std::vector<bool> lit;
        for (int gy = 0; gy < height; ++gy)
            for (int gx = 0; gx < cell; ++gx)
                lit.push_back(getpixel(glyph, gx, gy) == white());
        glyphs.push_back(lit);
    }
    destroy_bitmap(glyph);

    std::string line;
    for (int k = 0; k < cells; ++k) {
        char found = UNREADABLE;
        for (size_t g = 0; g < glyphs.size() && found == UNREADABLE; ++g) {
            bool same = true;
            for (int gy = 0; gy < height && same; ++gy)
                for (int gx = 0; gx < cell && x + k * cell + gx < x_end && same; ++gx)
                    same = glyphs[g][gy * cell + gx] == (shown(x + k * cell + gx, y + gy) == white());
            if (same)
                found = static_cast<char>(' ' + g);
        }
        line += found;
    }
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST_F(Boxes, TheIntroductionShowsTheGamesOwnLinesInACentredBoxThatFitsThem)
{
    keys.hold(KEY_SPACE);
    show_intro();

    // The box's edges, found from the backdrop around it.
    const int mid_x = FRAME_W / 2, mid_y = FRAME_H / 2;
    int left = 0, right = FRAME_W - 1, top = 0, bottom = FRAME_H - 1;
    while (left < mid_x && shown(left, mid_y) == backdrop())
        ++left;
    while (right > mid_x && shown(right, mid_y) == backdrop())
        --right;
    while (top < mid_y && shown(mid_x, top) == backdrop())
        ++top;
    while (bottom > mid_y && shown(mid_x, bottom) == backdrop())
        --bottom;
    const int w = right - left + 1, h = bottom - top + 1;
    ASSERT_GT(w, 16);
    EXPECT_EQ(left, (FRAME_W - w) / 2);  // centred, so within the screen
    EXPECT_EQ(top, (FRAME_H - h) / 2);
    EXPECT_EQ(h, 488);
    expect_box_at(left, top, w, h);
    EXPECT_TRUE(centred_text_shown("Dravnor", left + w / 2, top, white(), true));

    // Fourteen rows of text 32 pixels apart, 8 pixels in from the left edge, and nothing else
    // inside the frame (the last character's blank column may lie under the right edge).
    const int cell = text_length(font, " ");
    std::vector<std::string> lines;
    std::vector<Text> texts;
    int widest = 0;
    for (int i = 0; i < INTRODUCTION_ROWS; ++i) {
        const int y = top + box_row_y(i);
        lines.push_back(read_text(left + 8, y, (w - 8) / cell, right));
        EXPECT_EQ(lines[i].find(UNREADABLE), std::string::npos) << "row " << i << ": " << lines[i];
        texts.push_back({lines[i], left + 8, y});
        widest = std::max(widest, text_length(font, lines[i].c_str()));
    }
    EXPECT_TRUE(region_shows(left + 2, top + 16, w - 4, h - 18, texts, white()));
    EXPECT_NE(lines[0], "");
    EXPECT_NE(lines[13], "");  // the last row is not left empty
    // The box fits its widest line with 8 pixels to spare on each side, and is at most a
    // character wider.
    EXPECT_GE(w, widest + 16);
    EXPECT_LT(w, widest + 16 + cell);
    // No text reaches within 2 pixels of the right border.
    int rightmost = 0;
    for (int y = top + 16; y < bottom - 2; ++y)
        for (int x = left + 2; x < right - 1; ++x)
            if (shown(x, y) == white())
                rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, right - 3);

    // The rows are the game's introduction, in order.
    for (int i = 0; i < INTRODUCTION_ROWS; ++i)
        EXPECT_EQ(lines[i], drawn(INTRODUCTION[i])) << "row " << i;
}

TEST_F(Boxes, IntroAndInventoryCloseOnTheirFourKeysWithoutAwaitingTheRelease)
{
    for (BoxResult (*box)() : {show_intro, show_inventory})
        for (int key : {KEY_ENTER, KEY_ENTER_PAD, KEY_ESC, KEY_SPACE}) {
            new_key_script();
            keys.hold(KEY_I);  // the inventory's own key, still held, does not close it
            keys.hold(KEY_Y);
            keys.hold(key, 5);
            EXPECT_EQ(box(), key == KEY_ESC ? BoxResult::CANCELLED : BoxResult::CHOSEN) << key;
            EXPECT_EQ(keys.now, 5) << key;
        }
}

TEST_F(Boxes, InventoryBoxSizes)
{
    keys.hold(KEY_ESC);
    show_inventory();
    const int left = (FRAME_W - ITEM_BOX_W) / 2, empty_top = (FRAME_H - ITEM_BOX_EMPTY_H) / 2;
    expect_box_at(left, empty_top, ITEM_BOX_W, ITEM_BOX_EMPTY_H);
    EXPECT_TRUE(centred_text_shown("Inventory", FRAME_W / 2, empty_top, white(), true));
    EXPECT_TRUE(region_shows(left + 4, empty_top + 20, 192, 16, {{"Nothing", left + 8, empty_top + 24}}, white()));

    SetUp();
    keys.hold(KEY_ESC);
    const int carried[] = {ITEM_LAMP, ITEM_KEY, ITEM_HELMET, ITEM_RUBY, ITEM_HARP, ITEM_CROWN};
    for (int i : carried)
        game.carried |= item_flag(i);
    game.carried_count = 6;
    show_inventory();
    const int top = (FRAME_H - 244) / 2;  // six items: 40, and 34 each
    expect_box_at(left, top, ITEM_BOX_W, 244);
    for (int k = 0; k < 6; ++k) {
        const int row = top + box_row_y(k);
        EXPECT_EQ(shown(left + 8 + 16, row + 16), fixture_colour(OBJ_FIRST_ICON + carried[k])) << k;
        EXPECT_EQ(shown(left + 8 + 2, row + 2), black()) << k;  // the icon's mask stays clear
    }
    EXPECT_TRUE(
        region_shows(left + 36, top + box_row_y(2) - 4, 160, 16, {{"Helmet", left + 40, top + box_row_y(2)}}, white()));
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
        {"\b\b\b\rX\r", "Sir X"},                     // "Sir " stays; ENTER refused until more
        {" \r", "Sir  "},                             // a single space is enough
        {"ABCDEFGHIJKLMN\r", "Sir ABCDEFGHIJK"},      // 15 characters at most
        {"ABCDEFGHIJKLMN\b\bZ\r", "Sir ABCDEFGHIZ"},  // backspace still works when full
        {"Al\b\b\b\b\rTo\r", "Sir To"},
        {"a1b!c.-9_\r", "Sir abc"},                               // digits and punctuation ignored
        {std::string("Z\0z\x7f\xc4\t\n", 7) + "q\r", "Sir Zzq"},  // so are codes without a letter
    };
    for (const Case& c : cases) {
        SetUp();
        keys.type(c.keys);
        enter_player_name();
        EXPECT_STREQ(game.player_name, c.name);
        EXPECT_TRUE(keys.chars.empty()) << c.name;  // entry ended on the last ENTER
    }
}

TEST_F(Boxes, NameEntryDrawsTheGameBehindItsBoxAndTheNameInBlue)
{
    keys.type("Ann\r");
    enter_player_name();
    // The game screen of room 1 lies behind the box.
    EXPECT_EQ(shown(8 + 32 + 4, 8 + 32 + 4), fixture_colour(OBJ_FLOOR_TILE));
    EXPECT_EQ(shown(8 + 4, 8 + 4), fixture_colour(92));
    EXPECT_EQ(shown(0, 0), black());  // the border's cut corner
    // The box: as wide as its widest prompt line + 16, NAME_BOX_H tall, centred.
    const int w = text_length(font, "Please Enter Your Name") + 16;
    const int h = NAME_BOX_H;
    const int x = (FRAME_W - w) / 2, y = (FRAME_H - h) / 2;
    EXPECT_EQ(shown(x + 1, y + 1), white());
    EXPECT_EQ(shown(x + w - 2, y + h - 2), white());
    EXPECT_EQ(shown(x + w / 2, y + h - 1), white());
    EXPECT_EQ(shown(x + w - 1, y + 100), white());
    EXPECT_EQ(shown(x + 2, y + h - 3), black());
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

namespace {

// ---- show_help ----

// How to play as the help tells it, beside the introduction: written out here as the player
// must read it.
// clang-format off
const char* const HOW_TO_PLAY[] = {
    "You may carry six items at a time; D",
    "drops one. A treasure counts only if",
    "carried or lying in the courtyard at",
    "the end. Use the Scepter there to open",
    "the gate: the way out.",
    "",
    "Arrows walk, SPACE search, L look,",
    "I inventory, D drop, U use an item,",
    "Left Shift look at it, Right Shift",
    "wear it, F1 save, F2 load, P pause,",
    "M sound on or off, H this help, T",
    "where you are, F11 or Alt+Enter the",
    "whole screen or a window, Q 100 more",
    "health, F10 or ESC quit.",
};
// clang-format on
static_assert(sizeof HOW_TO_PLAY / sizeof HOW_TO_PLAY[0] == INTRODUCTION_ROWS, "a row beside each");

TEST_F(Boxes, TheHelpShowsTheIntroductionHowToPlayTheBestScoreTheFoldersAndThePicture)
{
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "%s", "Sir Gorvil");
    game.high_score = 121;
    keys.hold(KEY_H);  // its own key, still held, does not close it
    keys.hold(KEY_ESC, 3);
    const std::string long_folder = "/home/knight/" + std::string(200, 'x') + "/games/dravnor";
    show_help(long_folder.c_str(), "/home/knight/.config/dravnor", "fit, 1440 by 1080 on the whole screen");
    EXPECT_EQ(keys.now, 3);

    int left = 0, top = 0;
    while (left < FRAME_W / 2 && shown(left, FRAME_H / 2) == backdrop())
        ++left;
    while (top < FRAME_H / 2 && shown(FRAME_W / 2, top) == backdrop())
        ++top;
    const int w = FRAME_W - 2 * left, h = FRAME_H - 2 * top;
    expect_box_at(left, top, w, h);
    EXPECT_TRUE(centred_text_shown("Help", left + w / 2, top, white(), true));
    const int cell = text_length(font, " ");
    // The introduction on the left, how to play 24 pixels beyond its widest row.
    int intro_w = 0;
    for (const char* row : INTRODUCTION)
        intro_w = std::max(intro_w, text_length(font, row));
    const int right_x = left + 8 + intro_w + 24;
    for (int i = 0; i < INTRODUCTION_ROWS; ++i) {
        EXPECT_EQ(read_text(left + 8, top + box_row_y(i), intro_w / cell + 1, right_x - 12), drawn(INTRODUCTION[i]))
            << "row " << i;
        EXPECT_EQ(read_text(right_x, top + box_row_y(i), (left + w - right_x) / cell, left + w - 1),
                  drawn(HOW_TO_PLAY[i]))
            << "row " << i;
    }
    const int below = top + box_row_y(INTRODUCTION_ROWS);
    EXPECT_EQ(read_text(left + 8, below + 32, (w - 8) / cell, left + w - 1), "Best Score: 121 by Sir Gorvil");
    // A folder too long for the box keeps its end, cut at the front.
    const std::string files = read_text(left + 8, below + 64, (w - 8) / cell, left + w - 1);
    EXPECT_EQ(files.rfind("Your Files: ...", 0), 0u) << files;
    EXPECT_EQ(files.substr(files.size() - 14), "/games/dravnor") << files;
    EXPECT_EQ(read_text(left + 8, below + 96, (w - 8) / cell, left + w - 1), "Settings: /home/knight/.config/dravnor");
    EXPECT_EQ(read_text(left + 8, below + 128, (w - 8) / cell, left + w - 1),
              "Picture: fit, 1440 by 1080 on the whole screen");
    EXPECT_EQ(h, box_row_y(INTRODUCTION_ROWS + 5) + 8);
}

}  // namespace
