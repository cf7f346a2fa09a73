// The room layer and the unchanged frame: a frame is sent to the display only when it would
// look different, the room's still picture is drawn again only when the room changes, and
// what the display shows is always what a frame drawn from scratch shows.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "devices/presenter.h"
#include "display/room_layer.h"
#include "display/screen.h"
#include "display/shown_frame.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "state/item_table.h"
#include "support/frame_check.h"
#include "support/headless.h"
#include "world/special_rooms.h"

namespace {

int presents = 0;
void count_present(BITMAP*) { ++presents; }

class FrameCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        game.current_room = 3;
        game.player_x = 320;
        game.player_y = 320;
        presents = 0;
        set_frame_watcher(count_present);
        start_frame_check();
    }
    void TearDown() override
    {
        set_frame_watcher(nullptr);
        const FrameCheck c = stop_frame_check();
        EXPECT_EQ(c.differing, 0) << "first at draw " << c.first_draw << ", pixel (" << c.first_x << ", " << c.first_y
                                  << ")";
    }
};

TEST_F(FrameCache, AnUnchangedFrameIsSentOnce)
{
    for (int i = 0; i < 5; ++i)
        draw_screen();
    EXPECT_EQ(presents, 1);
    // Passes at rest in a room without monsters: nothing is drawn again.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(run_pass());
    EXPECT_EQ(presents, 1);
}

TEST_F(FrameCache, FramesNobodySeesAreNotDrawnAndTheFirstSeenIsDrawnWhole)
{
    set_frames_drawn(false);
    for (int i = 0; i < 5; ++i) {
        game.player_x += 16;
        draw_screen();
    }
    EXPECT_EQ(presents, 0);
    set_frames_drawn(true);
    draw_screen();  // the frame as it now stands, though the last one sent was never drawn
    EXPECT_EQ(presents, 1);
}

TEST_F(FrameCache, EveryChangeOfWhatTheFrameShowsIsSentAtOnce)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"player steps", [] { game.player_x += 4; }},
        {"player turns", [] { game.player_frame = 1; }},
        {"message line 1", [] { std::strcpy(game.message_line1, "You Found Something!"); }},
        {"message line 2", [] { std::strcpy(game.message_line2, "Health Low"); }},
        {"a monster comes",
         [] {
             game.monsters[6].room = 3;
             game.monsters[6].x = 100;
             game.monsters[6].y = 100;
         }},
        {"the monster moves", [] { game.monsters[6].x += 8; }},
        {"the monster dies", [] { std::strcpy(game.monsters[6].adjective, "Dead"); }},
        {"an item dropped on a tile",
         [] {
             game.rooms[2].tiles[4][4] = 'E';
             game.items[ITEM_SWORD].room = 3;
         }},
        {"the item picked up",
         [] {
             game.rooms[2].tiles[4][4] = ' ';
             game.carried |= item_flag(ITEM_SWORD);
         }},
        {"a line of the room's text", [] { game.rooms[2].text[1][0] = 'X'; }},
        {"the position line shown", [] { show_position_line(true); }},
        {"the position line gone", [] { show_position_line(false); }},
        {"the player half off the playfield",
         [] {
             game.player_x = -20;
             game.player_y = 0;
         }},
        {"twenty items lying here reach over the key help",
         [] {
             game.carried = 0;
             for (int i = 0; i < 20; ++i)
                 game.items[i].room = 3;
         }},
        {"all but one picked up",
         [] {
             for (int i = 1; i < 20; ++i)
                 game.items[i].room = 0;
         }},
        {"another room", [] { game.current_room = 4; }},
    };
    draw_screen();
    for (const auto& c : cases) {
        presents = 0;
        c.change();
        draw_screen();
        EXPECT_EQ(presents, 1) << c.what;
        draw_screen();
        EXPECT_EQ(presents, 1) << c.what << ": the same frame again";
    }
}

// Every byte of the game's records the frame may be drawn from counts, wherever a field sits:
// one added tomorrow above the rooms, below them or between two others is no exception. Only
// the rooms not shown are left out.
TEST_F(FrameCache, AChangeAnywhereInTheRecordsButOtherRoomsIsANewFrame)
{
    draw_screen();
    ASSERT_TRUE(frame_already_shown(position_line_shown()));
    unsigned char* records = reinterpret_cast<unsigned char*>(&game);
    const std::size_t rooms_start = offsetof(GameState, rooms);
    const std::size_t rooms_end = rooms_start + sizeof game.rooms;
    const std::size_t shown_start = rooms_start + (game.current_room - 1) * sizeof(Room);
    const std::size_t shown_end = shown_start + sizeof(Room);
    int escaped = 0;
    for (std::size_t at = 0; at < sizeof game; ++at) {
        const bool other_room = at >= rooms_start && at < rooms_end && (at < shown_start || at >= shown_end);
        records[at] ^= 0x5a;
        if (frame_already_shown(position_line_shown()) != other_room && escaped++ < 5)
            ADD_FAILURE() << "byte " << at << (other_room ? " of another room" : "") << " changed";
        records[at] ^= 0x5a;
    }
    EXPECT_EQ(escaped, 0);
    EXPECT_TRUE(frame_already_shown(position_line_shown()));
    EXPECT_EQ(presents, 1);
}

TEST_F(FrameCache, AFrameIsSentAgainOverWhateverElseDrewOnTheDisplay)
{
    draw_screen();
    BITMAP* box = create_bitmap(100, 60);
    clear_to_color(box, makecol(0, 0, 255));
    show_box(box);
    destroy_bitmap(box);
    presents = 0;
    draw_screen();
    EXPECT_EQ(presents, 1);

    // The chooser draws over the back buffer and presents it.
    rectfill(game.back_buffer, 400, 300, 600, 400, makecol(0, 0, 255));
    present_frame(game.back_buffer);
    presents = 0;
    draw_screen();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(getpixel(test_display(), 500, 350), getpixel(game.back_buffer, 500, 350));

    // Another display.
    BITMAP* other = create_bitmap(FRAME_W, FRAME_H);
    set_display_surface(other);
    presents = 0;
    draw_screen();
    EXPECT_EQ(presents, 1);
    set_display_surface(test_display());
    destroy_bitmap(other);
    draw_screen();
    EXPECT_EQ(presents, 2);
}

TEST_F(FrameCache, TheRoomLayerIsDrawnOnEnteringAndWhenATileChanges)
{
    const unsigned start = room_layer_draws();
    draw_screen();
    EXPECT_EQ(room_layer_draws(), start + 1);
    for (int i = 0; i < 8; ++i) {  // walking, a message: the layer stays
        game.player_x += 4;
        std::strcpy(game.message_line1, i % 2 ? "A" : "B");
        draw_screen();
    }
    EXPECT_EQ(room_layer_draws(), start + 1);
    game.rooms[2].tiles[5][5] = 'c';
    draw_screen();
    EXPECT_EQ(room_layer_draws(), start + 2);
    game.rooms[3].tiles[5][5] = 'c';  // another room's tile
    draw_screen();
    EXPECT_EQ(room_layer_draws(), start + 2);
    game.current_room = 4;
    draw_screen();
    EXPECT_EQ(room_layer_draws(), start + 3);
    game.current_room = 3;
    draw_screen();
    EXPECT_EQ(room_layer_draws(), start + 4);

    // The flood: every column it fills is drawn and shown, and so are the warning and the drowning.
    game.current_room = castle.places.trap_room;
    game.player_x = 150;
    draw_screen();
    presents = 0;
    const unsigned before_flood = room_layer_draws();
    check_special_rooms();
    show_flood();
    EXPECT_EQ(presents, 12);
    EXPECT_EQ(room_layer_draws(), before_flood + 10);
}

TEST_F(FrameCache, WithTheCacheOffEveryFrameIsComposedAndSent)
{
    set_frame_cache(false);
    const unsigned start = room_layer_draws();
    for (int i = 0; i < 3; ++i)
        draw_screen();
    set_frame_cache(true);
    EXPECT_EQ(presents, 3);
    EXPECT_EQ(room_layer_draws(), start);
}

}  // namespace

namespace {

// At x2 a step of the knight sends only what changed, a small part of the frame, and the
// display then holds exactly what a whole frame presented afresh shows; so do the frames of
// a walk across rooms, with a box and the F11 of the display between them.
TEST(ScaledPresent, OnlyWhatChangedIsSentAndTheDisplayIsExact)
{
    reset_game();
    game.current_room = 3;
    game.player_x = 320;
    game.player_y = 320;
    BITMAP* big = create_bitmap(2048, 1536);
    BITMAP* fresh = create_bitmap(2048, 1536);
    set_display_surface(big);
    set_presentation(2, 0, 0);
    draw_screen();
    const unsigned long long whole = 2048ULL * 1536;
    auto same_as_fresh = [&] {
        set_display_surface(fresh);
        present_frame(game.back_buffer);
        set_display_surface(big);
        for (int y = 0; y < 1536; ++y)
            if (std::memcmp(big->line[y], fresh->line[y], 2048 * 2) != 0)
                return false;
        return true;
    };
    for (int step = 0; step < 6; ++step) {
        const unsigned long long before = display_pixels_sent();
        game.player_x += 16;
        game.player_frame = step % 2 ? 6 : 7;
        draw_screen();
        EXPECT_LT(display_pixels_sent() - before, whole / 20) << "step " << step;
        EXPECT_TRUE(same_as_fresh()) << "step " << step;
        draw_screen();  // after the check's own present, the whole frame again
    }
    // A box, then the frame: the box is painted over.
    BITMAP* box = create_bitmap(100, 60);
    clear_to_color(box, makecol(0, 0, 255));
    show_box(box);
    destroy_bitmap(box);
    game.player_x += 16;
    draw_screen();
    EXPECT_TRUE(same_as_fresh());
    // The display opened anew (the whole screen, a window): what it showed is sent again whole.
    clear_to_color(big, makecol(0, 0, 0));
    present_again();
    set_display_surface(fresh);
    present_frame(game.back_buffer);
    set_display_surface(big);
    bool same = true;
    for (int y = 0; y < 1536 && same; ++y)
        same = std::memcmp(big->line[y], fresh->line[y], 2048 * 2) == 0;
    EXPECT_TRUE(same);
    set_presentation(1, 0, 0);
    set_display_surface(test_display());
    destroy_bitmap(big);
    destroy_bitmap(fresh);
}

}  // namespace
