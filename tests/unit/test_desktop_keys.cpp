// Keys as a person presses them, the window's keys, pause, the status lines and the scaled
// presentation: through the same edges the real program uses.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/clock.h"
#include "devices/display_mode.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "display/text.h"
#include "display/status_lines.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "state/item_table.h"
#include "state/treasures.h"
#include "support/headless.h"

namespace {

class DesktopKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        open_room(1);
        game.player_x = 320;
        game.player_y = 320;
    }
};

// The real keyboard's edge, fed as the library's handler feeds it.
class KeyboardEdge : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();  // no key held or latched
        set_input_source(nullptr);
    }
};

TEST_F(KeyboardEdge, AKeyTappedBetweenTwoPollsIsDownAtTheNextPollOnce)
{
    edge_key_event(KEY_I);
    edge_key_event(KEY_I | 0x80);
    EXPECT_FALSE(key_down(KEY_I));  // not before the poll
    pass_poll();
    EXPECT_TRUE(key_down(KEY_I));
    EXPECT_TRUE(key_down(KEY_I));  // the same until the next poll
    pass_poll();
    EXPECT_FALSE(key_down(KEY_I));
    // A wait's poll latches the same way.
    edge_key_event(KEY_LEFT);
    edge_key_event(KEY_LEFT | 0x80);
    wait_poll();
    EXPECT_TRUE(key_down(KEY_LEFT));
    wait_poll();
    EXPECT_FALSE(key_down(KEY_LEFT));
}

// F11 and Alt+Enter are the display's: they ask for the switch and never reach the polls, so
// no box closes on Alt+Enter's ENTER and a recording holds neither.
TEST_F(KeyboardEdge, TheDisplaysKeysAskForTheSwitchAndReachNoPoll)
{
    edge_key_event(KEY_F11);
    pass_poll();
    EXPECT_FALSE(key_down(KEY_F11));
    edge_key_event(KEY_F11 | 0x80);
    EXPECT_TRUE(take_display_switch_request());
    EXPECT_FALSE(take_display_switch_request());

    edge_key_event(KEY_ALT);
    edge_key_event(KEY_ENTER);
    edge_key_event(KEY_ENTER | 0x80);
    wait_poll();
    EXPECT_TRUE(key_down(KEY_ALT));
    EXPECT_FALSE(key_down(KEY_ENTER));
    EXPECT_TRUE(take_display_switch_request());
    edge_key_event(KEY_ALT | 0x80);

    // ENTER alone is the game's.
    edge_key_event(KEY_ENTER);
    pass_poll();
    EXPECT_TRUE(key_down(KEY_ENTER));
    EXPECT_FALSE(take_display_switch_request());
}

// Ctrl+Alt+End is ESC, the quit question; END with only one of Ctrl and Alt is END alone.
TEST_F(KeyboardEdge, OnlyCtrlAltEndAsksToQuit)
{
    struct Case {
        std::vector<int> held;
        bool esc;
    } cases[] = {
        {{KEY_LCONTROL, KEY_ALT}, true},
        {{KEY_RCONTROL, KEY_ALTGR}, true},
        {{KEY_LCONTROL}, false},
        {{KEY_ALT}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.held)
            edge_key_event(k);
        edge_key_event(KEY_END);
        edge_key_event(KEY_END | 0x80);
        pass_poll();
        EXPECT_EQ(key_down(KEY_ESC), c.esc) << c.held.size() << " held, first " << (c.held.empty() ? 0 : c.held[0]);
        EXPECT_TRUE(key_down(KEY_END));
        for (int k : c.held)
            edge_key_event(k | 0x80);
    }
}

TEST_F(KeyboardEdge, AHeldKeyStaysDownAndBothShiftKeysAreTheirOwn)
{
    edge_key_event(KEY_RSHIFT);
    for (int poll = 0; poll < 3; ++poll) {
        pass_poll();
        EXPECT_TRUE(key_down(KEY_RSHIFT));
        EXPECT_FALSE(key_down(KEY_LSHIFT));
    }
    edge_key_event(KEY_LSHIFT);
    pass_poll();
    EXPECT_TRUE(key_down(KEY_LSHIFT) && key_down(KEY_RSHIFT));
    edge_key_event(KEY_RSHIFT | 0x80);
    pass_poll();
    EXPECT_TRUE(key_down(KEY_LSHIFT));
    EXPECT_FALSE(key_down(KEY_RSHIFT));
}

TEST_F(KeyboardEdge, TheWindowKeysLastUntilAPassPollHasShownThem)
{
    edge_key_event(KEY_WINDOW_CLOSE);  // no keyboard sends it: ignored
    pass_poll();
    EXPECT_FALSE(key_down(KEY_WINDOW_CLOSE));
    edge_window_event(KEY_WINDOW_CLOSE);
    wait_poll();
    wait_poll();
    EXPECT_TRUE(key_down(KEY_WINDOW_CLOSE));  // a box's waits see it
    pass_poll();
    EXPECT_TRUE(key_down(KEY_WINDOW_CLOSE));  // and so does the next pass
    wait_poll();
    EXPECT_FALSE(key_down(KEY_WINDOW_CLOSE));
}

TEST_F(DesktopKeys, AKeyPressIsTakenOnceAndFreedWhenAPollSeesItUp)
{
    keys.hold(KEY_F1, 0, 2);
    keys.hold(KEY_F1, 3, 4);
    EXPECT_TRUE(key_pressed(KEY_F1));
    EXPECT_FALSE(key_pressed(KEY_F1));
    wait_poll();  // poll 1: still held
    EXPECT_FALSE(key_pressed(KEY_F1));
    wait_poll();  // poll 2: up
    wait_poll();  // poll 3: a new press
    EXPECT_TRUE(key_pressed(KEY_F1));
    take_key(KEY_F1);
    EXPECT_FALSE(key_fresh(KEY_F1));
}

TEST_F(DesktopKeys, EveryCommandKeyActsOncePerPressAndArrowsEveryPass)
{
    game.health = 100;
    keys.hold(KEY_Q, 0, 1);
    keys.hold(KEY_RIGHT, 0, 1);
    for (int pass = 0; pass < 3; ++pass)
        run_pass();
    EXPECT_EQ(game.health, 200);
    EXPECT_EQ(game.player_x, 320 + 3 * 16);
    keys.now = 1;  // both released, and Q pressed again
    keys.hold(KEY_Q, 2, 3);
    run_pass();
    keys.now = 2;
    run_pass();
    EXPECT_EQ(game.health, 300);
    EXPECT_EQ(game.player_x, 320 + 3 * 16);
}

TEST_F(DesktopKeys, BothShiftKeysInOnePassOpenLookThenWear)
{
    game.carried = item_flag(ITEM_NECKLACE);
    game.carried_count = 1;
    keys.hold(KEY_LSHIFT, 0, 1);
    keys.hold(KEY_RSHIFT, 0, 1);
    keys.hold(KEY_ESC, 2, 4);    // cancels the Look chooser
    keys.hold(KEY_ENTER, 6, 8);  // chooses in the Wear chooser
    EXPECT_FALSE(run_pass());
    EXPECT_GE(keys.now, 6);
    EXPECT_TRUE(game.worn & item_flag(ITEM_NECKLACE));
}

TEST_F(DesktopKeys, APauseWaitsForItsKeysAndChangesNothing)
{
    MonsterRecord& m = game.monsters[0];
    m.room = 1;
    m.state = MONSTER_ACTIVE;
    m.x = 448;
    m.y = 320;
    for (int close : {KEY_P, KEY_ENTER, KEY_ESC, KEY_SPACE}) {
        m.x = 448;
        new_key_script();
        forget_taken_keys();
        keys.hold(KEY_P, 0, 1);
        keys.hold(close, 3, 5);
        monster_tick = 0;
        EXPECT_FALSE(run_pass()) << close;  // ESC that ends the pause asks nothing
        EXPECT_EQ(keys.now, 3) << close;
        EXPECT_EQ(m.x, 448);
        EXPECT_EQ(game.health, 200);
        EXPECT_EQ(game.carried_count, 0);  // SPACE searched nothing
    }
    // Losing the focus pauses the same way.
    new_key_script();
    keys.hold(KEY_FOCUS_LOST, 0, 1);
    keys.hold(KEY_ENTER, 4, 5);
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 4);
}

// Alt+Tab under a window manager tells of the focus lost twice: the second time while the
// Paused box is open. One ENTER goes on, and the next pass does not pause again.
TEST_F(DesktopKeys, AFocusLostWhilePausedDoesNotPauseAgain)
{
    keys.hold(KEY_FOCUS_LOST, 0, 1);
    keys.hold(KEY_FOCUS_LOST, 2, 6);  // until the first pass poll after the pause
    keys.hold(KEY_ENTER, 4, 5);
    keys.hold(KEY_ENTER, 20, 21);  // would close a second pause
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 4);
    EXPECT_FALSE(run_pass());
    EXPECT_FALSE(run_pass());
    EXPECT_LT(keys.now, 20);
}

TEST_F(DesktopKeys, APauseLeavesTheTimerFlagAsItWas)
{
    for (int before : {0, 1}) {
        monster_tick = before;
        const bool flag = set_aside_monster_tick();
        EXPECT_EQ(monster_tick, 0);
        monster_tick = 1;  // the timer ticks during the pause
        restore_monster_tick(flag);
        EXPECT_EQ(monster_tick, before);
    }
}

// The timer goes on ticking while the game is paused: its ticks are dropped, so no monster
// steps for them after the pause; and the P that ends the pause is taken, so it does not
// pause again in the next pass.
TEST_F(DesktopKeys, APauseDropsTheTicksThatFellDuringItAndItsEndingPIsTaken)
{
    MonsterRecord& m = game.monsters[0];
    m.room = 1;
    m.state = MONSTER_ACTIVE;
    m.x = 448;
    m.y = 320;
    new_key_script();
    forget_taken_keys();
    keys.hold(KEY_P, 0, 1);
    keys.hold(KEY_P, 3, 6);  // ends the pause, and is still held in the next pass
    monster_tick = 0;
    at_wait_poll = [] { monster_tick = 1; };
    EXPECT_FALSE(run_pass());
    at_wait_poll = nullptr;
    EXPECT_EQ(keys.now, 3) << "P ended the pause";
    EXPECT_EQ(monster_tick, 0) << "the ticks of the pause are dropped";
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 3) << "the P that ended the pause paused again";
    EXPECT_EQ(m.x, 448) << "a monster stepped for a tick of the pause";
}

TEST_F(DesktopKeys, TheCloseButtonLeadsToTheQuitQuestion)
{
    // In play: the quit question, answered Y.
    keys.hold(KEY_WINDOW_CLOSE, 0, 1);
    keys.hold(KEY_Y, 2);
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(decide_outcome(), OUTCOME_QUIT);

    // In the inventory: it closes, then the quit question, answered N; asked once, so the
    // next pass asks nothing (a question there would wait for the Y at poll 9).
    SetUp();
    keys.hold(KEY_I, 0, 1);
    keys.hold(KEY_WINDOW_CLOSE, 2, 3);
    keys.hold(KEY_N, 5, 6);
    keys.hold(KEY_Y, 9);
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 5);
    EXPECT_FALSE(run_pass());
    EXPECT_LT(keys.now, 9);

    // I and D together: the close button closes the inventory, and the quit question comes
    // before the chooser opens (an open chooser would wait through the N for the ESC).
    SetUp();
    keys.hold(KEY_I, 0, 1);
    keys.hold(KEY_D, 0, 1);
    keys.hold(KEY_WINDOW_CLOSE, 2, 3);
    keys.hold(KEY_N, 5, 6);
    keys.hold(KEY_ESC, 8, 9);
    EXPECT_FALSE(run_pass());
    EXPECT_EQ(keys.now, 5);

    // At a question of a command (F2's): the answer goes up, and the quit question comes.
    SetUp();
    write_plain("dravnor.sav", {1, 2, 3});
    keys.hold(KEY_F2, 0, 1);
    keys.hold(KEY_WINDOW_CLOSE, 2, 3);
    keys.hold(KEY_Y, 5, 6);
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(decide_outcome(), OUTCOME_QUIT);
    std::remove("dravnor.sav");

    // The introduction closed by it before the first pass: that pass asks, N goes on.
    SetUp();
    keys.hold(KEY_N, 2, 3);
    EXPECT_FALSE(run_pass(true));
    EXPECT_EQ(keys.now, 2);

    // On the quit question itself: out.
    SetUp();
    keys.hold(KEY_ESC, 0, 1);
    keys.hold(KEY_WINDOW_CLOSE, 2, 3);
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(keys.now, 2);
}

TEST_F(DesktopKeys, StatusLinesShowHealthAndTreasuresAsTheEndBoxCounts)
{
    char line[40];
    game.health = 200;
    health_line(line, sizeof line);
    EXPECT_STREQ(line, "Health 200");
    treasures_line(line, sizeof line);
    EXPECT_STREQ(line, "Treasures 0 of 13");
    // Carried, or left in room 1, counts; lying elsewhere does not.
    game.carried = item_flag(ITEM_DIAMOND) | item_flag(ITEM_LAMP);
    game.items[ITEM_CROWN].room = 1;
    game.items[ITEM_HARP].room = 5;
    treasures_line(line, sizeof line);
    EXPECT_STREQ(line, "Treasures 2 of 13");
    int counted = 0;
    for (int i = 0; i < ITEM_COUNT; ++i)
        counted += treasure_collected(i) ? 1 : 0;
    EXPECT_EQ(treasures_counted(), counted);
}

// Red pixels in the health line's field after a frame at this health.
int red_pixels_at(int health)
{
    game.health = health;
    BITMAP* b = game.back_buffer;
    clear_to_color(b, makecol(0, 0, 0));
    draw_status_lines(b);
    int red = 0, white = 0;
    // The rows above the treasures line, which is a packed line below.
    for (int y = STATUS_Y; y < STATUS_Y + packed_line_step(); ++y)
        for (int x = STATUS_X; x < STATUS_X + 170; ++x) {
            red += getpixel(b, x, y) == makecol(255, 0, 0);
            white += getpixel(b, x, y) == makecol(255, 255, 255);
        }
    return white ? -1 : red;
}

TEST_F(DesktopKeys, TheHealthLineTurnsRedBelowFifty)
{
    EXPECT_EQ(red_pixels_at(200), -1);  // white
    EXPECT_EQ(red_pixels_at(50), -1);
    EXPECT_GT(red_pixels_at(49), 0);
}

TEST(Presenter, AtScaleTwoEverySourcePixelIsATwoByTwoBlock)
{
    BITMAP* big = create_bitmap(2048, 1536);
    BITMAP* frame = create_bitmap(FRAME_W, FRAME_H);
    ASSERT_TRUE(big && frame);
    std::srand(5);
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x)
            putpixel(frame, x, y, makecol(std::rand() & 255, std::rand() & 255, std::rand() & 255));
    BITMAP* before = display_surface();
    set_display_surface(big);
    set_presentation(2, 0, 0);
    EXPECT_EQ(screen_w(), FRAME_W);  // the frame's size, not the display's
    EXPECT_EQ(screen_h(), FRAME_H);
    present_frame(frame);
    int wrong = 0;
    for (int y = 0; y < 1536; ++y)
        for (int x = 0; x < 2048; ++x)
            wrong += getpixel(big, x, y) != getpixel(frame, x / 2, y / 2);
    EXPECT_EQ(wrong, 0);

    // A box lands centred on the frame, scaled the same way.
    BITMAP* box = create_bitmap(200, 66);
    clear_to_color(box, makecol(255, 255, 255));
    putpixel(box, 0, 0, makecol(255, 0, 255));  // mask: the frame shows through
    show_box(box);
    EXPECT_EQ(getpixel(big, 2 * 412, 2 * 351), getpixel(frame, 412, 351));
    EXPECT_EQ(getpixel(big, 2 * 412 + 2, 2 * 351 + 2), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(big, 2 * 611 + 1, 2 * 416 + 1), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(big, 2 * 612, 2 * 417), getpixel(frame, 612, 417));

    set_presentation(1, 0, 0);
    set_display_surface(before);
    destroy_bitmap(box);
    destroy_bitmap(frame);
    destroy_bitmap(big);
}

}  // namespace
