// Room changes across edges and stairs, room counting, monster units, the trap and the dark room.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "state/item_table.h"
#include "state/game_state.h"
#include "shell/main_loop.h"
#include "devices/clock.h"
#include "devices/presenter.h"
#include "support/headless.h"
#include "state/monster_table.h"
#include "world/monster_units.h"
#include "world/room_change.h"
#include "world/special_rooms.h"

namespace {

// Gives each test a fresh game with its rooms opened and the player at pixel 320,320, which is
// column 10, row 10 of the 32-pixel tiles. Tests with a table of cases call SetUp again for each
// row, so that nothing carries over from the row before.
class RoomChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        for (int n = 1; n <= ROOM_COUNT; ++n)
            open_room(n);
        game.player_x = 320;
        game.player_y = 320;
    }
};

// One pass both changes the room and takes a 16-pixel step in it. Leaving to the left puts the
// player at x 736 in the new room, and the step brings him to 720; leaving to the right puts him
// at 0, then 16. The other coordinate is kept.
TEST_F(RoomChange, AnEdgeExitEntersTheNextRoomAndStepsInAtOnce)
{
    struct Case {
        int key, slot, x, y, end_x, end_y;
    } cases[] = {
        {KEY_LEFT, EXIT_LEFT, 0, 200, 720, 200},
        {KEY_LEFT, EXIT_LEFT, -16, 200, 720, 200},  // signed: below 0 is still the edge
        {KEY_RIGHT, EXIT_RIGHT, 736, 200, 16, 200},
        {KEY_UP, EXIT_UP, 300, 0, 300, 528},
        {KEY_DOWN, EXIT_DOWN, 300, 544, 300, 16},
    };
    for (const Case& c : cases) {
        SetUp();
        game.rooms[0].exits[c.slot] = 2;
        std::strcpy(game.message_line1, "old");
        game.player_x = c.x;
        game.player_y = c.y;
        keys.hold(c.key);
        EXPECT_FALSE(run_pass());
        EXPECT_EQ(game.current_room, 2) << "key " << c.key;
        EXPECT_EQ(game.player_x, c.end_x) << "key " << c.key;
        EXPECT_EQ(game.player_y, c.end_y) << "key " << c.key;
        EXPECT_EQ(game.rooms_visited, 2) << "key " << c.key;
        EXPECT_STREQ(game.message_line1, "") << "key " << c.key;
    }
}

// The edge is tested before the step is taken. The first pass only moves the player from 16 to 0;
// the second finds him at the edge, enters room 2 at 736 and steps to 720.
TEST_F(RoomChange, ReachingTheEdgeChangesRoomsOnlyInTheNextPass)
{
    game.rooms[0].exits[EXIT_LEFT] = 2;
    game.player_x = 16;
    keys.hold(KEY_LEFT);
    run_pass();
    EXPECT_EQ(game.current_room, 1);
    EXPECT_EQ(game.player_x, 0);
    run_pass();
    EXPECT_EQ(game.current_room, 2);
    EXPECT_EQ(game.player_x, 720);
    EXPECT_EQ(game.player_y, 320);
}

TEST_F(RoomChange, TheStepAfterAnEdgeExitUsesTheNewRoomsTiles)
{
    game.rooms[0].exits[EXIT_LEFT] = 2;
    // A wall in room 2 only. The player arrives at x 736, and the step to 720 would reach column
    // 22 (720 / 32 = 22.5), so he stays at 736. A step checked against the old room's tiles would
    // go through.
    game.rooms[1].tiles[10][22] = 'c';
    game.player_x = 0;
    keys.hold(KEY_LEFT);
    run_pass();
    EXPECT_EQ(game.current_room, 2);
    EXPECT_EQ(game.player_x, 736);
}

// Without a room behind the edge the pass just takes its step, so x goes from 0 to -16 and the
// visit count stays at 1.
TEST_F(RoomChange, NoExitMeansNoRoomChange)
{
    game.rooms[1].visited = 0;
    game.player_x = 0;
    keys.hold(KEY_LEFT);
    run_pass();
    EXPECT_EQ(game.current_room, 1);
    EXPECT_EQ(game.player_x, -16);
    EXPECT_EQ(game.rooms_visited, 1);
}

// The step onto the stair is not kept: the player appears in the new room at the same 320,320,
// turned to face away from the arrow he pressed, so KEY_UP ends in DIR_DOWN. The pass does not
// finish until the arrow is let go.
TEST_F(RoomChange, StairsWaitForTheArrowsReleaseAndKeepThePosition)
{
    struct Case {
        int key;
        char tile;
        int col, row, slot, facing, frame;
    } cases[] = {
        {KEY_UP, 'm', 10, 9, EXIT_STAIR_M, DIR_DOWN, 0},
        {KEY_LEFT, 'n', 9, 10, EXIT_STAIR_N, DIR_RIGHT, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        game.rooms[0].tiles[c.row][c.col] = c.tile;
        game.rooms[0].exits[c.slot] = 5;
        // The sum of both slots less the one in use gives the other. It leads to room 9, so taking
        // the wrong slot would not end in room 5.
        game.rooms[0].exits[EXIT_STAIR_M + EXIT_STAIR_N - c.slot] = 9;  // the other stair slot
        std::strcpy(game.message_line2, "old");
        keys.hold(c.key, 0, 4);
        run_pass();
        EXPECT_EQ(keys.now, 4) << c.tile;  // waited for the release
        EXPECT_EQ(game.current_room, 5) << c.tile;
        EXPECT_EQ(game.player_x, 320) << c.tile;
        EXPECT_EQ(game.player_y, 320) << c.tile;
        EXPECT_EQ(game.player_dir, c.facing) << c.tile;
        EXPECT_EQ(game.player_frame, c.frame) << c.tile;  // still the frame of the step
        EXPECT_EQ(stair_touch, 0) << c.tile;
        EXPECT_STREQ(game.message_line1, "") << c.tile;
        EXPECT_STREQ(game.message_line2, "") << c.tile;
    }
}

// An exit of 0 leads nowhere. The touch must still be cleared, though no room was entered.
TEST_F(RoomChange, AStairWithoutARoomBehindItLeavesThePlayerWherePlayerIs)
{
    game.rooms[0].tiles[9][10] = 'm';
    keys.hold(KEY_UP, 0, 2);
    run_pass();
    EXPECT_EQ(game.current_room, 1);
    EXPECT_EQ(game.player_x, 320);
    EXPECT_EQ(game.player_y, 320);
    EXPECT_EQ(game.rooms_visited, 1);
    EXPECT_EQ(stair_touch, 0);
}

// The first argument is the monster's room, the second the current one: positions are pixels only
// when the two match, and tiles otherwise, also for a monster that was driven off.
TEST(MonsterUnits, TheRoomDecidesAndOnlyTilesAreMultiplied)
{
    EXPECT_EQ(monster_units(4, 4), MonsterUnits::PIXELS);
    EXPECT_EQ(monster_units(4, 68), MonsterUnits::TILES);
    EXPECT_EQ(monster_units(DRIVEN_OFF, 4), MonsterUnits::TILES);
    struct Case {
        int x, y, pixel_x, pixel_y, tile_x, tile_y;
    } cases[] = {
        {3, 2, 96, 64, 3, 2},        // a tile is a place in both units
        {24, 18, 768, 576, 24, 18},  // the last tile of the stored grid
        {25, 2, 25, 2, 0, 0},        // off the grid: already pixels, kept
        {160, 192, 160, 192, 5, 6},  // the current room's, entered again
        {DRIVEN_OFF, DRIVEN_OFF, DRIVEN_OFF, DRIVEN_OFF, 0, 0},
    };
    for (const Case& c : cases) {
        MonsterRecord m{};
        m.x = c.x;
        m.y = c.y;
        // Both conversions run on the same record, one after the other. A place within the 25 by
        // 19 grid is multiplied by 32, so 3,2 becomes 96,64 and then 3,2 again. With x 25 it is
        // off the grid and kept as pixels, and whole division by 32 then gives 0,0.
        place_in_pixels(m);
        EXPECT_EQ(m.x, c.pixel_x) << c.x << "," << c.y;
        EXPECT_EQ(m.y, c.pixel_y) << c.x << "," << c.y;
        place_in_tiles(m);
        EXPECT_EQ(m.x, c.tile_x) << c.x << "," << c.y;
        EXPECT_EQ(m.y, c.tile_y) << c.x << "," << c.y;
    }
}

// The count starts at 1 for the starting room, but that room's visited mark is not set. Coming
// back to it therefore counts it once more, from 2 to 3, and later entries add nothing.
TEST_F(RoomChange, RoomsCountOnTheirFirstEntryOnly)
{
    enter_room(2);
    EXPECT_EQ(game.rooms_visited, 2);
    enter_room(1);  // the starting room was never marked
    EXPECT_EQ(game.rooms_visited, 3);
    enter_room(2);
    enter_room(1);
    EXPECT_EQ(game.rooms_visited, 3);
    EXPECT_EQ(game.rooms[0].visited, 1);
    EXPECT_EQ(game.rooms[1].visited, 1);
    EXPECT_EQ(game.current_room, 1);
}

// Entering a room converts the monsters of the room left behind to tiles and those of the new one
// to pixels. Living ones also switch between active and inactive, while a dead one keeps its state
// though its position is converted.
TEST_F(RoomChange, MonstersSwitchUnitsAndStateWithTheirRoom)
{
    // Room 2 is made current without enter_room, so its monsters are given in pixels below, and
    // the one in room 3 in tiles.
    game.current_room = 2;
    MonsterRecord& live = game.monsters[0];
    live.room = 2;
    live.state = MONSTER_ACTIVE;
    live.x = 100;
    live.y = 70;
    MonsterRecord& dead = game.monsters[1];
    dead.room = 2;
    dead.state = MONSTER_DEAD;
    dead.x = 200;
    dead.y = 31;
    MonsterRecord& waiting = game.monsters[2];
    waiting.room = 3;
    waiting.state = MONSTER_INACTIVE;
    waiting.x = 5;
    waiting.y = 6;

    enter_room(3);
    // Whole division drops the rest: 100 / 32 is 3 and 70 / 32 is 2. That is why the way back
    // gives 96,64 and not 100,70.
    EXPECT_EQ(live.x, 3);
    EXPECT_EQ(live.y, 2);
    EXPECT_EQ(live.state, MONSTER_INACTIVE);
    EXPECT_EQ(dead.x, 6);
    EXPECT_EQ(dead.y, 0);
    EXPECT_EQ(dead.state, MONSTER_DEAD);
    EXPECT_EQ(waiting.x, 160);
    EXPECT_EQ(waiting.y, 192);
    EXPECT_EQ(waiting.state, MONSTER_ACTIVE);

    enter_room(2);
    EXPECT_EQ(live.x, 96);  // snapped to the corner of its tile
    EXPECT_EQ(live.y, 64);
    EXPECT_EQ(live.state, MONSTER_ACTIVE);
    EXPECT_EQ(dead.x, 192);
    EXPECT_EQ(dead.state, MONSTER_DEAD);
    EXPECT_EQ(waiting.x, 5);
    EXPECT_EQ(waiting.state, MONSTER_INACTIVE);
}

// Puts the player straight into the trap room without a room change. The x of 320 set by the base
// class lies just outside the trap's range, so a test that wants it sprung must move him.
class TrapRoom : public RoomChange {
protected:
    void SetUp() override
    {
        RoomChange::SetUp();
        game.current_room = castle.places.trap_room;
    }
};

TEST_F(TrapRoom, SpringsBetweenX97And319AtAnyY)
{
    struct Case {
        int x, y;
        bool springs;
    } cases[] = {
        {96, 260, false}, {97, 260, true},  {319, 260, true}, {320, 260, false},
        {200, 0, true},   {200, 544, true}, {0, 260, false},  {600, 260, false},
    };
    for (const Case& c : cases) {
        SetUp();
        game.player_x = c.x;
        game.player_y = c.y;
        // The rule sets the flags and leaves the flood pending; show_flood then puts the water
        // into the tiles. It is called for the dry cases too, where it must leave the room as it
        // was.
        check_special_rooms();
        EXPECT_EQ(game_over, c.springs) << c.x << "," << c.y;
        EXPECT_EQ(player_drowned, c.springs) << c.x << "," << c.y;
        EXPECT_EQ(flood_pending(), c.springs) << c.x << "," << c.y;
        show_flood();
        EXPECT_EQ(game.rooms[castle.places.trap_room - 1].tiles[8][5], c.springs ? 't' : ' ') << c.x << "," << c.y;
    }
}

// The worn flags decide, not the carried ones: the Necklace in the bag does not help, nor do other
// items that are worn.
TEST_F(TrapRoom, OnlyTheWornNecklaceProtects)
{
    struct Case {
        const char* what;
        int carried, worn;
        bool springs;
    } cases[] = {
        {"no necklace", 0, 0, true},
        {"the Necklace carried", item_flag(ITEM_NECKLACE), 0, true},
        {"the Necklace worn", item_flag(ITEM_NECKLACE), item_flag(ITEM_NECKLACE), false},
        {"other things worn", item_flag(ITEM_HELMET) | item_flag(ITEM_EYE_GLASSES),
         item_flag(ITEM_HELMET) | item_flag(ITEM_EYE_GLASSES), true},
    };
    for (const Case& c : cases) {
        SetUp();
        game.player_x = 200;
        game.carried = c.carried;
        game.worn = c.worn;
        check_special_rooms();
        EXPECT_EQ(game_over, c.springs) << c.what;
        EXPECT_EQ(player_drowned, c.springs) << c.what;
        EXPECT_STREQ(game.message_line1, c.springs ? "Oh No! A Booby Trap!" : "") << c.what;
    }
}

// Columns 1 and 12 of both rows become walls and columns 2 to 11 water, replacing the items, the
// stair and the other tiles there. From column 13 on, as with the 'd' and the 'f' of row 8, and in
// rows 7 and 10, nothing changes.
TEST_F(TrapRoom, TheFloodWallsInAndFillsRowsEightAndNine)
{
    Room& room = game.rooms[castle.places.trap_room - 1];
    set_row(castle.places.trap_room, 8, "cAB#m      xAd      f   c");
    set_row(castle.places.trap_room, 9, "c                       c");
    game.player_x = 150;
    game.health = 500;
    check_special_rooms();
    finish_flood();

    EXPECT_STREQ(room.tiles[8], "ccttttttttttcd      f   c");
    EXPECT_STREQ(room.tiles[9], "ccttttttttttc           c");
    EXPECT_STREQ(room.tiles[7], "                         ");
    EXPECT_STREQ(room.tiles[10], "                         ");
    EXPECT_STREQ(game.message_line1, "Oh No! A Booby Trap!");
    EXPECT_STREQ(game.message_line2, "You Drowned!");
    EXPECT_TRUE(game_over);
    EXPECT_EQ(decide_outcome(), OUTCOME_DIED);  // drowned, whatever the health
}

// What the trap shows, frame by frame: the warning from the very first frame, the water
// creeping one column a frame, then the drowning.
struct TrapFrame {
    bool warned;
    bool drowned_line;
    int water_columns;
};
// Filled by watch_trap_frame and read by the test after it. It outlives a single test, so it must
// be cleared before the watcher is set.
std::vector<TrapFrame> trap_frames;

// Looks at the game state at the moment of the frame, not at the picture. Only row 8 is counted,
// and the walls at both ends of the water do not count.
void watch_trap_frame(BITMAP*)
{
    const Room& room = game.rooms[castle.places.trap_room - 1];
    int water = 0;
    for (int col = 0; col < ROOM_COLS; ++col)
        water += room.tiles[8][col] == 't' ? 1 : 0;
    trap_frames.push_back({std::strcmp(game.message_line1, "Oh No! A Booby Trap!") == 0,
                           std::strcmp(game.message_line2, "You Drowned!") == 0, water});
}

TEST_F(TrapRoom, EveryFrameOfTheFloodShowsTheWarningAndOneMoreColumnOfWater)
{
    game.player_x = 150;
    trap_frames.clear();
    set_frame_watcher(watch_trap_frame);
    check_special_rooms();
    // The rule only springs it: the room is still dry, and nothing has been drawn.
    EXPECT_TRUE(flood_pending());
    EXPECT_TRUE(trap_frames.empty());
    EXPECT_STREQ(game.rooms[castle.places.trap_room - 1].tiles[8], "                         ");
    show_flood();
    // Taken off again so that frames drawn later are not added to the list.
    set_frame_watcher(nullptr);
    EXPECT_FALSE(flood_pending());

    ASSERT_EQ(trap_frames.size(), 12u);  // the warning, ten columns, the drowning
    for (size_t i = 0; i < trap_frames.size(); ++i) {
        EXPECT_TRUE(trap_frames[i].warned) << "frame " << i;
        // Frame 0 shows the warning over a dry room, frame 5 has five columns of water, and frame
        // 11, the drowning, still has ten.
        EXPECT_EQ(trap_frames[i].water_columns, int(std::min<size_t>(i, 10))) << "frame " << i;
        EXPECT_EQ(trap_frames[i].drowned_line, i == 11) << "frame " << i;
    }
}

// Stairs keep the position, so the player comes out at x 200, inside the trap's range of 97 to
// 319. The special rooms are checked after the room change of the same pass, which then reports
// the end of the game by returning true.
TEST_F(RoomChange, TheTrapSpringsInThePassThePlayerArrives)
{
    game.current_room = 81;
    game.player_x = 200;
    // Room 81 has index 80. From 200,320 the player is in column 6, and his step up reaches row 9.
    game.rooms[80].tiles[9][6] = 'm';
    game.rooms[80].exits[EXIT_STAIR_M] = castle.places.trap_room;
    keys.hold(KEY_UP, 0, 1);
    EXPECT_TRUE(run_pass());
    EXPECT_EQ(game.current_room, castle.places.trap_room);
    EXPECT_TRUE(player_drowned);
    EXPECT_EQ(decide_outcome(), OUTCOME_DIED);
    // The pass showed the whole flood before it ended.
    EXPECT_FALSE(flood_pending());
    EXPECT_STREQ(game.message_line2, "You Drowned!");
}

// The player stands at the right edge of room 67 with KEY_RIGHT held, so a single run_pass takes
// him into the dark room at x 0 and on to 16. The Bat waits there in tile units, since that room
// is not yet current.
class DarkRoom : public RoomChange {
protected:
    void SetUp() override
    {
        RoomChange::SetUp();
        game.current_room = 67;
        game.player_x = 736;
        game.rooms[66].exits[EXIT_RIGHT] = castle.places.dark_room;
        game.rooms[castle.places.dark_room - 1].exits[EXIT_STAIR_M] = 60;
        MonsterRecord& bat = game.monsters[6];
        bat.room = castle.places.dark_room;
        bat.x = 17;
        bat.y = 4;
        keys.hold(KEY_RIGHT, 0, 1);
    }
};

TEST_F(DarkRoom, WithoutTheLampThePlayerIsSentBackUpInTheSamePassIfHeCanBe)
{
    // The visit count is 2 after entering the dark room and 3 when the player is also sent on to
    // room 60. He keeps x 16 there, as a stair does not move him.
    struct Case {
        const char* what;
        int carried;
        int way_up;  // the room behind the dark room's stair
        bool tick;   // a monster tick due in the same pass
        int end_room;
        const char* message;
        int bat_state, bat_x, bat_y, visited;
    } cases[] = {
        // The monster step comes after the room check: the Bat is started and stopped again,
        // back in tile units, and never moves.
        {"without the Lamp", 0, 60, true, 60, "It's Too Dark To See Down There!", MONSTER_INACTIVE, 17, 4, 3},
        {"with the Lamp", item_flag(ITEM_LAMP), 60, false, castle.places.dark_room, "", MONSTER_ACTIVE, 17 * 32, 4 * 32,
         2},
        // Room 0 is never entered: the player stays, told why he sees nothing.
        {"without the Lamp and no way back up", 0, 0, false, castle.places.dark_room,
         "It's Too Dark To See Down There!", MONSTER_ACTIVE, 17 * 32, 4 * 32, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        game.carried = c.carried;
        game.carried_count = c.carried ? 1 : 0;
        game.rooms[castle.places.dark_room - 1].exits[EXIT_STAIR_M] = c.way_up;
        monster_tick = c.tick ? 1 : 0;
        std::strcpy(game.message_line2, "old");
        script_random({});
        run_pass();
        EXPECT_EQ(game.current_room, c.end_room) << c.what;
        EXPECT_EQ(game.player_x, 16) << c.what;
        EXPECT_STREQ(game.message_line1, c.message) << c.what;
        EXPECT_STREQ(game.message_line2, "") << c.what;
        EXPECT_EQ(game.monsters[6].state, c.bat_state) << c.what;
        EXPECT_EQ(game.monsters[6].x, c.bat_x) << c.what;
        EXPECT_EQ(game.monsters[6].y, c.bat_y) << c.what;
        EXPECT_EQ(game.monsters[6].frame, 0) << c.what;
        EXPECT_EQ(game.rooms_visited, c.visited) << c.what;
    }
}

// Here the rule runs without any room change. With the way up set to 0 the player cannot be sent
// off, so the room stays the same, the dark message takes the place of the one about the Lamp, and
// the second line is emptied.
TEST_F(DarkRoom, PuttingTheLampDownWithNoWayBackUpLeavesOnlyTheDarkMessage)
{
    game.current_room = castle.places.dark_room;
    game.rooms[castle.places.dark_room - 1].exits[EXIT_STAIR_M] = 0;
    std::strcpy(game.message_line1, "You Dropped The Lamp!");
    std::strcpy(game.message_line2, "left over");
    check_special_rooms();
    EXPECT_EQ(game.current_room, castle.places.dark_room);
    EXPECT_STREQ(game.message_line1, "It's Too Dark To See Down There!");
    EXPECT_STREQ(game.message_line2, "");
}

}  // namespace
