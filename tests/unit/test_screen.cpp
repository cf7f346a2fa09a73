// The game screen: where each layer lands on the display, and the frame of boxes and border.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "display/resources.h"
#include "display/screen.h"
#include "display/box_frame.h"
#include "display/text.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "support/headless.h"

namespace {

// Sets up a small game state, has draw_screen draw it, and reads single pixels back from
// test_display(). Pictures are checked by colour at a few chosen points. Texts are checked by
// region_shows, which draws the same texts into a bitmap of its own and compares the white pixels.
// The Screen tests share the global game, so a test that loops over cases calls SetUp again before
// each one. The BoxFrame tests need no game: they call draw_box_frame on a small bitmap of their
// own.
int white_colour() { return makecol(255, 255, 255); }
int black_colour() { return makecol(0, 0, 0); }

struct Text {
    // The position is in display coordinates; region_shows takes the region's origin off it before
    // drawing.
    std::string text;
    int x, y;
};

// The screen's outermost rows and columns and the pixels diagonally inside its corners.
bool on_border(int x, int y)
{
    // At 1024 by 768 the four inner pixels are (1, 1), (1022, 1), (1, 766) and (1022, 766). They
    // are white in each frame, so a region touching the edge would otherwise count them as stray
    // text.
    return x == 0 || y == 0 || x == 1023 || y == 767 || ((x == 1 || x == 1022) && (y == 1 || y == 766));
}

// Whether the white pixels of the region (x0, y0, w, h) of the display are exactly those of
// the given texts drawn there in the library font. The border's pixels are skipped.
::testing::AssertionResult region_shows(int x0, int y0, int w, int h, const std::vector<Text>& texts)
{
    BITMAP* expected = create_bitmap(w, h);
    clear_to_color(expected, black_colour());
    for (const Text& t : texts)
        textout_ex(expected, font, t.text.c_str(), t.x - x0, t.y - y0, white_colour(), -1);
    int wrong = 0, first_x = 0, first_y = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (on_border(x0 + x, y0 + y))
                continue;
            // Only white against not white is compared, so tiles, icons and black all count as
            // unlit, whatever their colours.
            const bool want = getpixel(expected, x, y) == white_colour();
            const bool shown = getpixel(test_display(), x0 + x, y0 + y) == white_colour();
            // The count goes up only for a differing pixel, because && stops before it otherwise;
            // the old value is 0 just once, which keeps the first position.
            if (want != shown && wrong++ == 0) {
                first_x = x0 + x;
                first_y = y0 + y;
            }
        }
    destroy_bitmap(expected);
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at (" << first_x << ", " << first_y
                                         << ")";
}

// One text alone in a margin of 8 pixels around it.
::testing::AssertionResult text_shown(const std::string& text, int x, int y)
{
    // The margin makes a text that is too long, shifted or drawn twice fail as well, since its
    // extra pixels fall inside the compared region.
    return region_shows(x - 8, y - 8, text_length(font, text.c_str()) + 16, text_height(font) + 16, {{text, x, y}});
}

int shown(int x, int y) { return getpixel(test_display(), x, y); }

class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        // Rooms count from 1 and the array from 0, so the tests below fill game.rooms[2] for this
        // room.
        game.current_room = 3;
        // The player's picture starts 16 pixels right of and below this position, so he covers x
        // 516 to 531 and y 416 to 431, away from the points the tests probe.
        game.player_x = 500;
        game.player_y = 400;
        // Dark green is neither the black nor the white the tests look for, so a spot that
        // draw_screen fails to repaint shows up.
        clear_to_color(game.back_buffer, makecol(0, 90, 0));  // last frame's leftovers
    }
};

TEST_F(Screen, TheBorderCutsItsCorners)
{
    draw_screen();
    // dx and dy point from the corner into the frame. For the lower right corner (1023, 767) they
    // are -1 and -1: white is expected at (1022, 766), (1022, 767) and (1023, 766), black at the
    // corner itself and at (1021, 765).
    const struct {
        int x, y, dx, dy;
    } corners[] = {{0, 0, 1, 1}, {FRAME_W - 1, 0, -1, 1}, {FRAME_W - 1, FRAME_H - 1, -1, -1}, {0, FRAME_H - 1, 1, -1}};
    for (const auto& c : corners) {
        EXPECT_EQ(shown(c.x, c.y), black_colour()) << c.x << "," << c.y;
        EXPECT_EQ(shown(c.x + c.dx, c.y + c.dy), white_colour()) << c.x << "," << c.y;
        EXPECT_EQ(shown(c.x + c.dx, c.y), white_colour());
        EXPECT_EQ(shown(c.x, c.y + c.dy), white_colour());
        EXPECT_EQ(shown(c.x + 2 * c.dx, c.y + 2 * c.dy), black_colour());
    }
    // The corner checks cover the two outermost pixels of each edge, so 2 and FRAME_W - 3 are the
    // first ones beyond them.
    for (int x : {2, FRAME_W / 2, FRAME_W - 3}) {
        EXPECT_EQ(shown(x, 0), white_colour());
        EXPECT_EQ(shown(x, FRAME_H - 1), white_colour());
    }
    for (int y : {2, FRAME_H / 2, FRAME_H - 3}) {
        EXPECT_EQ(shown(0, y), white_colour());
        EXPECT_EQ(shown(FRAME_W - 1, y), white_colour());
    }
    EXPECT_EQ(shown(900, 650), black_colour());  // the frame starts from black
}

TEST_F(Screen, TilesLandAtTheirColumnAndRowInTheirPictures)
{
    // The column comes first here, while the tiles array is indexed by row first: 'm' at 23, 17
    // goes into tiles[17][23].
    struct Case {
        char c;
        int col, row, object;
    } cases[] = {
        {' ', 1, 5, 2},  {'#', 2, 5, 2},   {'*', 3, 5, 0},     {'c', 4, 5, 92},
        {'a', 5, 5, 90}, {'q', 6, 5, 106}, {'m', 23, 17, 102}, {'t', 0, 0, 109},
    };
    Room& room = game.rooms[2];
    for (const Case& c : cases)
        room.tiles[c.row][c.col] = c.c;
    room.tiles[4][24] = 'q';  // column 24 and row 18 are never drawn
    room.tiles[18][4] = 'q';
    game.rooms[0].tiles[6][6] = 'z';  // another room's tiles do not show
    draw_screen();
    for (const Case& c : cases) {
        // Tiles are 32 pixels square from (8, 8) on. The 'm' in column 23, row 17 covers (744,
        // 552) to (775, 583); probing both of those corners catches a picture that is shifted or
        // too small.
        const int x = 8 + 32 * c.col, y = 8 + 32 * c.row;
        EXPECT_EQ(shown(x, y), fixture_colour(c.object)) << c.c;
        EXPECT_EQ(shown(x + 31, y + 31), fixture_colour(c.object)) << c.c;
    }
    // These are the centres of the squares that column 24 and row 18 would fill, (792, 152) and
    // (152, 600).
    EXPECT_EQ(shown(8 + 32 * 24 + 16, 8 + 32 * 4 + 16), black_colour());
    EXPECT_EQ(shown(8 + 32 * 4 + 16, 8 + 32 * 18 + 16), black_colour());
    // The 'z' was put at this same column and row of room 1; room 3 must still show its floor
    // there.
    EXPECT_EQ(shown(8 + 32 * 6 + 16, 8 + 32 * 6 + 16), fixture_colour(OBJ_FLOOR_TILE));
}

TEST_F(Screen, ItemsThePlayerAndMonstersShowTheirPicturesWhereTheyStand)
{
    struct Probe {
        int x, y, colour;
    };
    const int floor = fixture_colour(OBJ_FLOOR_TILE);
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::vector<Probe> probes;
        const char* label;  // the monster's label beside the portrait, if any
    } cases[] = {
        {"an item letter: the floor with the icon of the item's sprite, not its letter's, over it",
         [] {
             // Row 3, column 2 is the square from (72, 104) to (103, 135). Its corners stay floor
             // and only its centre (88, 120) shows the icon, so the icon must leave the tile
             // visible around it.
             game.rooms[2].tiles[3][2] = 'E';
             game.items[ITEM_SWORD].sprite = 9;
         },
         {{72, 104, floor}, {103, 135, floor}, {88, 120, fixture_colour(OBJ_FIRST_ICON + 9)}},
         nullptr},
        {"the player's sheet frame over a monster",
         [] {
             // Player and monster stand at the same place, and the player's colour must win, so he
             // is drawn after the monsters. His picture begins at (116, 216); (115, 215) is still
             // floor.
             game.player_frame = 5;
             game.player_x = 100;
             game.player_y = 200;
             MonsterRecord& bat = game.monsters[6];
             bat.room = 3;
             bat.x = 100;
             bat.y = 200;
             bat.frame = 2;
         },
         {{124, 224, makecol(200, 50, 0)}, {116, 216, makecol(200, 50, 0)}, {115, 215, floor}},
         " Bat"},
        {"the player partly off the playfield, drawn where he is",
         [] {
             // The probe at (4, 20) lies in his square but left of the playfield, which begins at
             // x 8, so he must not be clipped to it.
             game.player_x = -20;  // his square spans x -4 to 11
             game.player_y = 0;
             game.player_frame = 0;
         },
         {{4, 20, makecol(200, 0, 0)}},
         nullptr},
        {"a monster: its frame, its portrait and its label",
         [] {
             // The playfield shows the monster's own frame 6, but the portrait shows frame 4 of
             // its set whatever the record says. Without an adjective the label still starts with
             // a blank.
             MonsterRecord& bat = game.monsters[6];  // set 4, frames from object 57, no adjective
             bat.room = 3;
             bat.x = 200;
             bat.y = 100;
             bat.frame = 6;
         },
         {{224, 124, fixture_colour(57 + 6)},
          {212, 112, floor},
          {792, 24, fixture_colour(57 + 4)},
          {780, 12, black_colour()}},
         " Bat"},
        {"a dead monster is still drawn; of two, the later record draws the portrait",
         [] {
             // Record 6 comes after record 0, so its frame 57 + 4 is expected as the portrait
             // although both monsters appear on the playfield.
             MonsterRecord& bat = game.monsters[6];
             bat.room = 3;
             bat.x = 200;
             bat.y = 100;
             bat.frame = 6;
             bat.state = MONSTER_DEAD;
             std::strcpy(bat.adjective, "Dead");
             MonsterRecord& gollem = game.monsters[0];  // set 0
             gollem.room = 3;
             gollem.x = 300;
             gollem.y = 300;
             gollem.frame = 1;
         },
         {{224, 124, fixture_colour(57 + 6)}, {324, 324, fixture_colour(25 + 1)}, {792, 24, fixture_colour(57 + 4)}},
         nullptr},
        {"a monster of another room is not drawn",
         [] {
             game.monsters[6].room = 4;
             game.monsters[6].x = 200;
             game.monsters[6].y = 100;
         },
         {{224, 124, floor}, {792, 24, black_colour()}},
         nullptr},
    };
    for (const auto& c : cases) {
        // The test framework runs SetUp once per test, not once per case; without this call the
        // monsters and tiles of one case would still stand in the next.
        SetUp();
        c.prepare();
        draw_screen();
        for (const Probe& p : c.probes)
            EXPECT_EQ(shown(p.x, p.y), p.colour) << c.what << " at " << p.x << "," << p.y;
        // A null label leaves the text unchecked; it does not mean that no label is drawn.
        if (c.label) {
            EXPECT_TRUE(text_shown(c.label, 808, 8)) << c.what;
        }
    }
}

TEST_F(Screen, TheItemListStartsBelowThePortraitOnlyWhileAMonsterIsInTheRoom)
{
    struct Case {
        const char* what;
        // first_slot counts the 32-pixel slots the list moves down: 1 when the portrait takes the
        // top one. Rooms 0 and -1 differ from the current room 3, so a monster there leaves the
        // list at the top.
        int monster_room, state, first_slot;
    } cases[] = {
        {"no monster", 0, MONSTER_INACTIVE, 0},
        {"a live monster", 3, MONSTER_ACTIVE, 1},
        {"a dead monster", 3, MONSTER_DEAD, 1},
        {"a monster sent away", -1, MONSTER_DEAD, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        game.monsters[9].room = c.monster_room;
        game.monsters[9].state = c.state;
        // Ruby is placed before the lamp but expected below it, so the list does not follow the
        // order of these assignments.
        game.items[ITEM_RUBY].room = 3;
        game.items[ITEM_LAMP].room = 3;
        game.items[ITEM_KEY].room = 3;  // carried: not listed
        game.carried = item_flag(ITEM_KEY);
        // A hidden item holds its room number plus 100, here 3 + 100.
        game.items[ITEM_NECKLACE].room = 103;  // hidden here: not listed
        draw_screen();
        const int y0 = 8 + 32 * c.first_slot;
        // The probes sit 16 pixels into each slot, at y0 + 16, y0 + 48 and y0 + 80. The third must
        // stay black, which shows that neither the carried key nor the hidden necklace took a
        // slot.
        EXPECT_EQ(shown(786 + 16, y0 + 16), fixture_colour(OBJ_FIRST_ICON + ITEM_LAMP)) << c.what;
        EXPECT_TRUE(text_shown("Lamp", 818, y0)) << c.what;
        EXPECT_EQ(shown(786 + 16, y0 + 48), fixture_colour(OBJ_FIRST_ICON + ITEM_RUBY)) << c.what;
        EXPECT_TRUE(text_shown("Ruby", 818, y0 + 32)) << c.what;
        EXPECT_EQ(shown(786 + 16, y0 + 80), black_colour()) << c.what;  // nothing more
        // The fairy's portrait only while it counts as in the room.
        EXPECT_EQ(shown(788, 20), c.first_slot ? fixture_colour(monster_frame_base[7] + 4) : black_colour()) << c.what;
    }
}

TEST_F(Screen, RoomTextLinesSitTwoPixelsCloserThanTheFontIsTall)
{
    // The library font is 8 pixels tall: line i at y 584 + 2i.
    for (int i = 0; i < TEXT_LINES; ++i) {
        SetUp();
        // All other lines have to be empty: at 2 pixels apart their letters would fall into the
        // compared region.
        std::memset(game.rooms[2].text, 0, sizeof game.rooms[2].text);
        std::strcpy(game.rooms[2].text[i], "North Hall");
        draw_screen();
        EXPECT_TRUE(text_shown("North Hall", 8, 584 + 2 * i)) << i;
    }
}

TEST_F(Screen, ARoomTextLineWithoutItsEndStopsAt26Characters)
{
    std::memset(game.rooms[2].text, 0, sizeof game.rooms[2].text);
    // The line is filled without a closing zero, and the next line follows it in memory. A read
    // that did not stop at the line's width would run on into "ZZZ" and light pixels right of the
    // 26th W, which the 300-pixel region would catch.
    std::memset(game.rooms[2].text[0], 'W', TEXT_WIDTH);
    std::strcpy(game.rooms[2].text[1], "ZZZ");
    draw_screen();
    EXPECT_TRUE(region_shows(0, 576, 300, 24, {{std::string(26, 'W'), 8, 584}, {"ZZZ", 8, 586}}));
}

TEST_F(Screen, MessageLinesAndKeyHelp)
{
    std::strcpy(game.message_line1, "You Found a Crown!");
    std::strcpy(game.message_line2, "But You Can't Carry Any More!");
    draw_screen();
    // The two lines are 20 pixels apart, so the 8-pixel margin around one does not reach the
    // other's text.
    EXPECT_TRUE(text_shown("You Found a Crown!", 8, 708));
    EXPECT_TRUE(text_shown("But You Can't Carry Any More!", 8, 728));

    const char* left[] = {"(I)nventory", "(L)ook Room", "S[pace]earch", "(D)rop Item", "(U)se Item", "(P)ause"};
    const char* right[] = {"{Left Shift}Look Item", "{Right Shift}Wear Item", "{F2}Load Game",
                           "{F1} Save Game",        "{F10} {Escape}Quit",     "(M)ute Sound"};
    // The help lines overlap, so they cannot be checked one by one; the list gathers all the texts
    // of the region and their pixels are compared together.
    std::vector<Text> help;
    for (int i = 0; i < 6; ++i) {
        help.push_back({left[i], 412, BOTTOM_LINES_Y + 2 * i});
        help.push_back({right[i], 620, BOTTOM_LINES_Y + 2 * i});
    }
    // Beside them, under the side panel, the status lines (health 200, nothing collected).
    help.push_back({"Health 200", 840, BOTTOM_LINES_Y});
    help.push_back({"Treasures 0 of 13", 840, BOTTOM_LINES_Y + 2});
    // The region covers x 400 to 1022, up to the column before the border, so anything else
    // written beside or between these texts fails too.
    EXPECT_TRUE(region_shows(400, 590, 623, 30, help));

    game.message_line1[0] = '\0';
    game.message_line2[0] = '\0';
    draw_screen();
    EXPECT_TRUE(region_shows(1, 690, 1022, 76, {}));  // empty lines draw nothing

    // While muted, "Muted" stands under the status lines; unmuted, it is gone at the next frame.
    set_mute(true);
    draw_screen();
    help.push_back({"Muted", 840, 602});
    EXPECT_TRUE(region_shows(400, 590, 623, 30, help));
    // Taking "Muted" off the list again gives the same expectation as before muting, and the sound
    // is left unmuted for the tests that follow.
    set_mute(false);
    draw_screen();
    help.pop_back();
    EXPECT_TRUE(region_shows(400, 590, 623, 30, help));
}

TEST_F(Screen, ThePositionLineShowsOnlyWhileAskedFor)
{
    draw_screen();
    // Rows 1 to 7 lie above the playfield, which starts at y 8, so nothing there should be white
    // without the line.
    EXPECT_TRUE(region_shows(1, 1, 200, 7, {}));

    show_position_line(true);
    draw_screen();
    // Inside the border, on black, 2 pixels clear of the border and of the cut corner's pixel.
    const int w = text_length(font, "Room 3, (500,400)");
    EXPECT_TRUE(region_shows(POSITION_LINE_X, POSITION_LINE_Y, w, 8,
                             {{"Room 3, (500,400)", POSITION_LINE_X, POSITION_LINE_Y}}));
    // The line reaches down over the playfield. Allowing only white and black shows that it brings
    // its own background and no tile shows between its letters.
    for (int y = POSITION_LINE_Y; y < POSITION_LINE_Y + 8; ++y)
        for (int x = POSITION_LINE_X; x < POSITION_LINE_X + w; ++x)
            EXPECT_TRUE(shown(x, y) == white() || shown(x, y) == black_colour()) << x << "," << y;
    EXPECT_TRUE(region_shows(2, 2, w + 4, 2, {}));  // nothing lit between the corner's pixel and the line
    // The same for the left side: columns 2 and 3 stay unlit over rows 2 to 13.
    EXPECT_TRUE(region_shows(2, 2, 2, 12, {}));
    EXPECT_GE(POSITION_LINE_X, 1 + 1 + 2);  // the corner's pixel at (1, 1), then 2 clear
    EXPECT_GE(POSITION_LINE_Y, 1 + 1 + 2);

    show_position_line(false);
    draw_screen();
    EXPECT_TRUE(region_shows(1, 1, 200, 7, {}));
}

// ---- draw_box_frame ----

class BoxFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Width and height differ so that mixing them up would show, and blue is a colour neither
        // style draws, which marks untouched pixels.
        target = create_bitmap(40, 30);
        clear_to_color(target, makecol(0, 0, 200));
    }
    void TearDown() override { destroy_bitmap(target); }
    int at(int x, int y) { return getpixel(target, x, y); }
    // Owned by the fixture: made anew in SetUp for each test and freed in TearDown.
    BITMAP* target = nullptr;
};

TEST_F(BoxFrame, ABoxIsBlackInsideWithMagentaCornersAndWhiteInnerCorners)
{
    draw_box_frame(target, 40, 30, BOX_STYLE);
    // Allegro's masked drawing skips this magenta in true-colour modes, so a box drawn that way
    // appears with its corners cut off.
    const int magenta = makecol(255, 0, 255);
    EXPECT_EQ(at(0, 0), magenta);
    EXPECT_EQ(at(39, 0), magenta);
    EXPECT_EQ(at(39, 29), magenta);
    EXPECT_EQ(at(0, 29), magenta);
    // The first pair is spelt out because the list's element type is deduced from it; with bare
    // braces alone the loop would not compile.
    for (auto p : {std::make_pair(1, 1),
                   {38, 1},
                   {38, 28},
                   {1, 28},
                   {1, 0},
                   {38, 0},
                   {0, 1},
                   {0, 28},
                   {39, 1},
                   {39, 28},
                   {1, 29},
                   {38, 29},
                   {20, 0},
                   {0, 15},
                   {39, 15},
                   {20, 29}})
        EXPECT_EQ(at(p.first, p.second), white_colour()) << p.first << "," << p.second;
    // (2, 1) and (1, 2) touch the white inner corner at (1, 1); they must be black, so the inner
    // corner is a single pixel.
    for (auto p : {std::make_pair(2, 2), {37, 2}, {37, 27}, {2, 27}, {2, 1}, {1, 2}, {20, 15}})
        EXPECT_EQ(at(p.first, p.second), black_colour()) << p.first << "," << p.second;
}

TEST_F(BoxFrame, TheBorderStyleKeepsTheInsideAndBlackensTheCorners)
{
    draw_box_frame(target, 40, 30, BORDER_STYLE);
    for (auto p : {std::make_pair(0, 0), {39, 0}, {39, 29}, {0, 29}})
        EXPECT_EQ(at(p.first, p.second), black_colour());
    for (auto p : {std::make_pair(1, 1), {38, 1}, {38, 28}, {1, 28}, {20, 0}, {0, 15}})
        EXPECT_EQ(at(p.first, p.second), white_colour());
    // The blue of SetUp survives, even at (2, 2) right beside the inner corner, so this style can
    // be laid over a finished picture.
    EXPECT_EQ(at(20, 15), makecol(0, 0, 200));
    EXPECT_EQ(at(2, 2), makecol(0, 0, 200));
}

TEST_F(BoxFrame, AnUnknownStyleDrawsNothing)
{
    // Values other than the two named styles, one of them negative; the probes cover corner, inner
    // corner, edges and middle.
    for (int style : {2, -1, 7}) {
        draw_box_frame(target, 40, 30, style);
        for (auto p : {std::make_pair(0, 0), {1, 1}, {20, 0}, {0, 15}, {20, 15}, {39, 29}})
            EXPECT_EQ(at(p.first, p.second), makecol(0, 0, 200)) << style;
    }
}

}  // namespace
