// The item chooser: its box over the last frame, the cursor keys and the keys that close it.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "display/resources.h"
#include "display/box_sizes.h"
#include "display/item_chooser.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "support/box_checks.h"
#include "support/headless.h"

namespace {

// Colours are made once the library has its colour depth, so they are functions.
int backdrop() { return makecol(0, 0, 120); }  // stands for the last game frame
int grey() { return makecol(192, 192, 192); }

// Whether the white pixels of rows y0 to y0 + h - 1 from x0 to x0 + w - 1 of the display are
// exactly those of the text drawn at (x, y) in the library font.
::testing::AssertionResult text_in_region(const char* text, int x, int y, int x0, int y0, int w, int h)
{
    BITMAP* expected = create_bitmap(w, h);
    clear_to_color(expected, black());
    textout_ex(expected, font, text, x - x0, y - y0, white(), -1);
    int wrong = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((getpixel(expected, i, j) == white()) != (getpixel(test_display(), x0 + i, y0 + j) == white()))
                ++wrong;
    destroy_bitmap(expected);
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ";
}

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        clear_to_color(game.back_buffer, backdrop());
        clear_to_color(test_display(), black());
    }
    static void carry(const std::vector<int>& items)
    {
        for (int i : items) {
            game.carried |= item_flag(i);
            ++game.carried_count;
        }
    }
    // The box on the display, centred: its left and right columns, and its top for its height.
    static constexpr int LEFT = (FRAME_W - ITEM_BOX_W) / 2;
    static constexpr int RIGHT = LEFT + ITEM_BOX_W - 1;
    static int box_top(int h) { return (FRAME_H - h) / 2; }
    static int at(int bx, int by, int h) { return getpixel(test_display(), LEFT + bx, box_top(h) + by); }
    // Whether line j of a box of height h shows the highlight bar at its left end.
    static bool highlighted(int j, int h) { return at(4, box_row_y(j) + 2, h) == grey(); }
};

TEST_F(Chooser, BoxSizeAndPlaceFollowTheCarriedCount)
{
    struct Case {
        std::vector<int> items;
        int h;
    } cases[] = {
        {{}, 66},
        {{ITEM_KEY}, 74},
        {{ITEM_LAMP, ITEM_KEY, ITEM_HARP, ITEM_RUBY, ITEM_CROWN, ITEM_HELMET}, 244},
    };
    for (const Case& c : cases) {
        SetUp();
        carry(c.items);
        keys.hold(KEY_ENTER, 1);
        choose_item("Drop Item");
        const int top = box_top(c.h);
        BITMAP* d = test_display();
        // Cut corners stay transparent; a white() pixel sits diagonally inside each.
        EXPECT_EQ(getpixel(d, LEFT, top), backdrop()) << c.h;
        EXPECT_EQ(getpixel(d, LEFT + 1, top + 1), white()) << c.h;
        EXPECT_EQ(getpixel(d, RIGHT, top + c.h - 1), backdrop()) << c.h;
        EXPECT_EQ(getpixel(d, RIGHT - 1, top + c.h - 2), white()) << c.h;
        // White edges exactly on the box's outline, the backdrop just outside it.
        EXPECT_EQ(getpixel(d, LEFT, top + 5), white());
        EXPECT_EQ(getpixel(d, LEFT - 1, top + 5), backdrop());
        EXPECT_EQ(getpixel(d, RIGHT, top + 5), white());
        EXPECT_EQ(getpixel(d, RIGHT + 1, top + 5), backdrop());
        EXPECT_EQ(getpixel(d, 420, top + c.h - 1), white());
        EXPECT_EQ(getpixel(d, 420, top + c.h), backdrop());
        EXPECT_EQ(getpixel(d, 420, top - 1), backdrop());
        // The rest of the last frame stays around the box.
        EXPECT_EQ(getpixel(d, 100, 100), backdrop());
    }
}

TEST_F(Chooser, NothingCarriedShowsAGreyLineAndReturnsMinusOne)
{
    keys.hold(KEY_ENTER, 1);
    EXPECT_EQ(choose_item("Use Item").item, -1);
    EXPECT_EQ(at(2, 24, ITEM_BOX_EMPTY_H), grey());
    EXPECT_EQ(at(197, 56, ITEM_BOX_EMPTY_H), grey());
    EXPECT_EQ(at(1, 30, ITEM_BOX_EMPTY_H), black());
    EXPECT_EQ(at(198, 30, ITEM_BOX_EMPTY_H), black());
    EXPECT_EQ(at(100, 23, ITEM_BOX_EMPTY_H), black());
    EXPECT_EQ(at(100, 57, ITEM_BOX_EMPTY_H), black());
}

TEST_F(Chooser, LinesListTheCarriedItemsInTableOrderWithTheFirstHighlighted)
{
    carry({ITEM_CROWN, ITEM_LAMP, ITEM_RUBY, ITEM_KEY, ITEM_HARP, ITEM_HELMET});
    keys.hold(KEY_ENTER, 1);
    EXPECT_EQ(choose_item("Look Item").item, ITEM_LAMP);
    const int h = 244;
    const int order[] = {ITEM_LAMP, ITEM_KEY, ITEM_HELMET, ITEM_RUBY, ITEM_HARP, ITEM_CROWN};
    for (int j = 0; j < 6; ++j) {
        // The icon's solid middle at (16..31, y + 8..y + 23); its mask shows the line beneath.
        EXPECT_EQ(at(20, box_row_y(j) + 12, h), fixture_colour(OBJ_FIRST_ICON + order[j])) << j;
        EXPECT_EQ(at(10, box_row_y(j) + 2, h), j == 0 ? grey() : black()) << j;
        EXPECT_EQ(highlighted(j, h), j == 0) << j;
    }
    // The bar spans (2, 24) to (197, 56), both included.
    EXPECT_EQ(at(2, 24, h), grey());
    EXPECT_EQ(at(197, 56, h), grey());
    EXPECT_EQ(at(1, 40, h), black());
    EXPECT_EQ(at(198, 40, h), black());
    EXPECT_EQ(at(100, 23, h), black());
    EXPECT_EQ(at(4, 57, h), black());
}

TEST_F(Chooser, TheTitleIsCentredAtTheTopAndTheNamesFollowTheIcons)
{
    carry({ITEM_SWORD, ITEM_JADE_FIGURINE});
    keys.hold(KEY_ENTER, 1);
    choose_item("Wear Item");
    const int top = box_top(34 * 2 + 40);
    const int title_x = LEFT + ITEM_BOX_W / 2 - text_length(font, "Wear Item") / 2;
    // Row 0 of the title shares the box's top edge, so the check starts one row down.
    EXPECT_TRUE(text_in_region("Wear Item", title_x, top, LEFT + 2, top + 1, 196, 12));
    // Names at x 40 of each line: on the bar for line 0, on black for line 1.
    EXPECT_TRUE(text_in_region("Sword", LEFT + 40, top + 24, LEFT + 40, top + 24, 150, 8));
    EXPECT_TRUE(text_in_region("Jade Figurine", LEFT + 40, top + 56, LEFT + 40, top + 56, 150, 8));
}

TEST_F(Chooser, DownAndUpMoveOnePerPressAndStopAtTheEnds)
{
    carry({ITEM_LAMP, ITEM_KEY, ITEM_CROWN});
    struct Press {
        int key, from, until;
    };
    struct Case {
        std::vector<Press> presses;
        int chosen;
    } cases[] = {
        {{{KEY_DOWN, 1, 9}}, ITEM_KEY},  // a long hold is one step
        {{{KEY_DOWN, 1, 2}, {KEY_DOWN, 4, 5}}, ITEM_CROWN},
        {{{KEY_DOWN, 1, 2}, {KEY_DOWN, 4, 5}, {KEY_DOWN, 7, 8}}, ITEM_CROWN},  // stays on the last
        {{{KEY_UP, 1, 2}}, ITEM_LAMP},                                         // stays on the first
        {{{KEY_DOWN, 1, 2}, {KEY_DOWN, 4, 5}, {KEY_UP, 7, 8}}, ITEM_KEY},
        {{{KEY_DOWN, 1, 2}, {KEY_DOWN, 4, 5}, {KEY_UP, 7, 10}}, ITEM_KEY},  // a held UP is one step
    };
    for (const Case& c : cases) {
        new_key_script();
        for (const Press& p : c.presses)
            keys.hold(p.key, p.from, p.until);
        keys.hold(KEY_ENTER, 12);
        EXPECT_EQ(choose_item("Use Item").item, c.chosen);  // ENTER is never released: not awaited
    }
}

TEST_F(Chooser, TheBarFollowsTheCursor)
{
    carry({ITEM_LAMP, ITEM_KEY, ITEM_CROWN});
    const int h = 34 * 3 + 40;
    keys.hold(KEY_DOWN, 1, 2);
    keys.hold(KEY_ENTER, 6);
    EXPECT_EQ(choose_item("Use Item").item, ITEM_KEY);
    EXPECT_FALSE(highlighted(0, h));
    EXPECT_TRUE(highlighted(1, h));
    EXPECT_FALSE(highlighted(2, h));
    EXPECT_EQ(at(4, 56, h), grey());  // line 1 starts at y 56 ...
    EXPECT_EQ(at(4, 55, h), black());
    EXPECT_EQ(at(4, 88, h), grey());  // ... and its bar reaches y 88
    EXPECT_EQ(at(4, 89, h), black());
}

TEST_F(Chooser, TheResultIsTheLineOfTheLastBoxShown)
{
    // ENTER comes with DOWN's release: no box shows the moved cursor yet.
    carry({ITEM_LAMP, ITEM_KEY});
    keys.hold(KEY_DOWN, 1, 2);
    keys.hold(KEY_ENTER, 2);
    EXPECT_EQ(choose_item("Use Item").item, ITEM_LAMP);
}

TEST_F(Chooser, ClosingKeys)
{
    carry({ITEM_KEY, ITEM_CROWN});
    struct Case {
        int key;
        int result;
    } cases[] = {
        {KEY_ENTER, ITEM_KEY},
        {KEY_ENTER_PAD, ITEM_KEY},
        {KEY_SPACE, ITEM_KEY},
        {KEY_ESC, -1},
    };
    for (const Case& c : cases) {
        new_key_script();
        keys.hold(c.key, 2, 6);
        const ItemChoice choice = choose_item("Wear Item");
        EXPECT_EQ(choice.item, c.result) << c.key;
        EXPECT_EQ(choice.result, c.result < 0 ? BoxResult::CANCELLED : BoxResult::CHOSEN) << c.key;
        if (c.key == KEY_ESC)
            EXPECT_EQ(keys.now, 6);  // only ESC's release is awaited
        else
            EXPECT_LT(keys.now, 6) << c.key;
    }

    // ESC is waited out; a choosing key still held after it chooses.
    new_key_script();
    keys.hold(KEY_ESC, 2, 6);
    keys.hold(KEY_SPACE, 2);
    EXPECT_EQ(choose_item("Wear Item").item, ITEM_KEY);
    EXPECT_EQ(keys.now, 6);
}

TEST_F(Chooser, ACloseKeyHeldOnEntryEndsItAtOnceWithoutDrawing)
{
    carry({ITEM_KEY});
    for (int key : {KEY_ENTER, KEY_ENTER_PAD, KEY_SPACE, KEY_ESC}) {
        new_key_script();
        keys.hold(key, 0, 3);
        EXPECT_EQ(choose_item("Drop Item").item, -1) << key;
        EXPECT_EQ(keys.now, key == KEY_ESC ? 3 : 0);
        EXPECT_EQ(getpixel(test_display(), FRAME_W / 2, FRAME_H / 2), black());       // nothing shown
        EXPECT_EQ(getpixel(game.back_buffer, FRAME_W / 2, FRAME_H / 2), backdrop());  // nothing drawn
    }
}

}  // namespace
