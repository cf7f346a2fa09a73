// The player's step: walls, creep, edges of the grid, doors, stairs, items and attacks.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "actors/collision.h"
#include "actors/player_move.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "support/headless.h"
#include "state/castle_record.h"
#include "state/new_game.h"
#include "world/room_change.h"
#include "world/tiles.h"

namespace {

// Runs move_player one step at a time in a prepared room and reads the result from the game state:
// position, facing, tiles, items, stair touch and message lines. Tests edit the room's tiles
// first, indexed row before column, with room n stored at n - 1. The tests that loop over cases
// reset the game for each one, because a step can change tiles, items and messages; edits must
// therefore come after the reset. Attack extends the same fixture with a monster in reach, and one
// test questions tile_met and tiles_block without taking a step.
class PlayerMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        open_room(1);
        // 320 is 10 * 32, so the player's 32-pixel box covers exactly column 10, row 10, and the
        // neighbouring tiles are at 9 and 11.
        game.player_x = 320;
        game.player_y = 320;
    }
};

TEST_F(PlayerMove, OpenFloorStepsSixteenPixelsAndAnimates)
{
    // Each facing has two frames; those for right are 2 and 3, so the third step has to come back
    // to 2.
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 336);
    EXPECT_EQ(game.player_dir, DIR_RIGHT);
    EXPECT_EQ(game.player_frame, 2);  // first frame of the new facing
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_frame, 3);
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_frame, 2);
}

TEST_F(PlayerMove, CreepsFlushAgainstAWall)
{
    // At x 313 the box ends at pixel 344 and column 11 starts at 352, which leaves 7 free pixels
    // of the 16. Going left from 327, column 9 ends at 319, which again leaves 7.
    struct Case {
        int dir, x, y, wall_col, wall_row, end_x, end_y;
    } cases[] = {
        {DIR_RIGHT, 313, 320, 11, 10, 320, 320},  // wall 7 pixels away: moves 7
        {DIR_LEFT, 327, 320, 9, 10, 320, 320},   {DIR_DOWN, 320, 313, 10, 11, 320, 320},
        {DIR_UP, 320, 327, 10, 9, 320, 320},     {DIR_RIGHT, 320, 320, 11, 10, 320, 320},  // adjacent: no move at all
    };
    for (const Case& c : cases) {
        reset_game();
        open_room(1);
        game.rooms[0].tiles[c.wall_row][c.wall_col] = 'c';
        game.player_x = c.x;
        game.player_y = c.y;
        move_player(c.dir);
        EXPECT_EQ(game.player_x, c.end_x) << "dir " << c.dir;
        EXPECT_EQ(game.player_y, c.end_y) << "dir " << c.dir;
        // The facing changes even when the wall allows no movement.
        EXPECT_EQ(game.player_dir, c.dir);
    }
}

TEST_F(PlayerMove, PixelsLeftOfZeroStillLieInColumnZero)
{
    game.player_x = 0;
    move_player(DIR_LEFT);
    EXPECT_EQ(game.player_x, -16);
    // A full step from -16 would end at -32, so the player creeps 15 pixels instead. Integer
    // division agrees with that limit: -31 / 32 is 0, but -32 / 32 is -1.
    move_player(DIR_LEFT);
    EXPECT_EQ(game.player_x, -31);  // -32 would reach column -1, outside the grid
    move_player(DIR_LEFT);
    EXPECT_EQ(game.player_x, -31);
}

TEST_F(PlayerMove, RightEdgeIsDecidedByColumn24)
{
    // At 736 the box ends at pixel 767, the last of column 23, so a wall in column 24 leaves no
    // room to creep. A full step would end at 783, inside column 24.
    game.player_x = 736;
    game.rooms[0].tiles[10][24] = 'c';
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 736);
    game.rooms[0].tiles[10][24] = ' ';
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 752);
}

TEST_F(PlayerMove, DoorsAndGate)
{
    // Room 68's door opens with the Key, without a message; the gate of room 1 is sealed; a
    // door elsewhere blocks silently. Each door is two 'f' tiles below the player.
    struct Case {
        const char* what;
        int room, col, row;
        int carried;
        bool opens;
        const char* message;
    } cases[] = {
        {"room 68's door without the Key", 68, 8, 15, 0, false, "The Door Is Locked!"},
        {"room 68's door with the Key", 68, 8, 15, item_flag(ITEM_KEY), true, ""},
        {"the gate of room 1", 1, 10, 11, 0, false, "The Gate Is Magically Sealed!"},
        {"the gate of room 1 with the Key", 1, 10, 11, item_flag(ITEM_KEY), false, "The Gate Is Magically Sealed!"},
        {"a door elsewhere", 5, 10, 11, 0, false, ""},
        {"a door elsewhere with the Key", 5, 10, 11, item_flag(ITEM_KEY), false, ""},
    };
    for (const Case& c : cases) {
        // The reset also closes a door that the case before opened and empties the message line,
        // so it must come before the tiles and the carried items are set.
        SetUp();
        game.current_room = c.room;
        open_room(c.room);
        Room& room = game.rooms[c.room - 1];
        room.tiles[c.row][c.col] = 'f';
        room.tiles[c.row][c.col + 1] = 'f';
        game.player_x = c.col * 32;
        game.player_y = (c.row - 1) * 32;
        game.carried = c.carried;
        move_player(DIR_DOWN);
        // An opened door does not cost a step: the same call that clears it moves the player the
        // full 16 pixels, from 448 to 464 in room 68.
        EXPECT_EQ(game.player_y, (c.row - 1) * 32 + (c.opens ? 16 : 0)) << c.what;
        EXPECT_EQ(room.tiles[c.row][c.col], c.opens ? ' ' : 'f') << c.what;
        // The player stands over the left tile only, yet the right one must go too, as the door
        // opens as a pair.
        EXPECT_EQ(room.tiles[c.row][c.col + 1], c.opens ? ' ' : 'f') << c.what;
        EXPECT_STREQ(game.message_line1, c.message) << c.what;
    }
}

TEST_F(PlayerMove, StairsBlockAndMarkTheTouch)
{
    struct Case {
        const char* what;
        char tile;
        int touch;
    } cases[] = {{"stair m", 'm', STAIR_M}, {"stair n", 'n', STAIR_N}};
    for (const Case& c : cases) {
        SetUp();
        // The stair lies directly under the player, so he cannot creep at all; the touch has to be
        // recorded even though he does not move.
        game.rooms[0].tiles[11][10] = c.tile;
        move_player(DIR_DOWN);
        EXPECT_EQ(game.player_y, 320) << c.what;
        EXPECT_EQ(stair_touch, c.touch) << c.what;
    }
}

// The question changes nothing: the same tiles that act on a step are only named.
TEST_F(PlayerMove, WhatABoxMeetsIsNamedWithoutActing)
{
    struct Case {
        const char* what;
        char tile;
        int x, y;
        TileMet met;
    } cases[] = {
        {"open floor", ' ', 320, 320, TileMet::NOTHING},
        {"a wall", 'c', 320, 320, TileMet::WALL},
        {"the gate", 'f', 320, 320, TileMet::DOOR},
        {"stair m", 'm', 320, 320, TileMet::STAIR_M},
        {"stair n", 'n', 320, 320, TileMet::STAIR_N},
        {"an item", 'K', 320, 320, TileMet::ITEM},
        {"past the grid's end", ' ', 320, ROOM_ROWS * TILE, TileMet::GRID_END},
    };
    for (const Case& c : cases) {
        SetUp();
        game.current_room = castle.places.start_room;
        game.rooms[castle.places.start_room - 1].tiles[10][10] = c.tile;
        const TileMeeting met = tile_met(c.x, c.y);
        EXPECT_EQ(met.what, c.met) << c.what;
        EXPECT_EQ(tiles_block(c.x, c.y), c.met != TileMet::NOTHING) << c.what;
        EXPECT_EQ(game.rooms[castle.places.start_room - 1].tiles[10][10], c.tile) << c.what;
        EXPECT_EQ(game.carried, 0) << c.what;
        EXPECT_STREQ(game.message_line1, "") << c.what;
        EXPECT_EQ(stair_touch, STAIR_NONE) << c.what;
    }
}

// The tiles under a box, which the step, the search, a drop and the castle's tools go by: those
// of its near and its far edge, 31 pixels on; pixels -1..-31 lie in column or row 0.
TEST(BoxTiles, AreThoseOfTheBoxsNearAndFarEdges)
{
    struct Case {
        int x, y;
        BoxTiles tiles;
    } cases[] = {
        {320, 320, {10, 10, 10, 10}},  // on one tile
        {321, 320, {10, 11, 10, 10}},  // a pixel on: two columns
        {320, 351, {10, 10, 10, 11}},  // 31 pixels down: two rows
        {-31, -1, {0, 0, 0, 0}},      {-20, 100, {0, 0, 3, 4}},
        {736, 544, {23, 23, 17, 17}},  // the last box of the playfield
        {768, 576, {24, 24, 18, 18}},  // the last tile of the stored grid
    };
    for (const Case& c : cases) {
        const BoxTiles t = box_tiles(c.x, c.y);
        EXPECT_EQ(t.first_col, c.tiles.first_col) << c.x << "," << c.y;
        EXPECT_EQ(t.last_col, c.tiles.last_col) << c.x << "," << c.y;
        EXPECT_EQ(t.first_row, c.tiles.first_row) << c.x << "," << c.y;
        EXPECT_EQ(t.last_row, c.tiles.last_row) << c.x << "," << c.y;
        // It covers the tiles of the grid that a pixel of the box's 32 x 32 lies in.
        for (int col = 0; col < ROOM_COLS; ++col)
            for (int row = 0; row < ROOM_ROWS; ++row) {
                const bool meets =
                    c.x < 32 * col + 32 && c.x + 32 > 32 * col && c.y < 32 * row + 32 && c.y + 32 > 32 * row;
                EXPECT_EQ(box_covers(t, col, row), meets) << c.x << "," << c.y << ": " << col << "," << row;
            }
    }
}

TEST_F(PlayerMove, WalkingIntoAnItemTakesItUnlessSixAreCarried)
{
    game.rooms[0].tiles[10][11] = 'V';  // the Crown
    // Only the count is set, with no item flags to match, so the limit of six is seen to depend on
    // carried_count.
    game.carried_count = 5;
    // Old text on the second line shows that taking an item clears it.
    std::strcpy(game.message_line2, "old");
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 336);
    EXPECT_EQ(game.rooms[0].tiles[10][11], ' ');
    EXPECT_TRUE(game.carried & item_flag(ITEM_CROWN));
    EXPECT_EQ(game.carried_count, 6);
    EXPECT_STREQ(game.message_line1, "You Found a Crown!");
    EXPECT_STREQ(game.message_line2, "");

    game.rooms[0].tiles[10][12] = 'A';
    std::strcpy(game.message_line1, "kept");
    // The first step, from 336 to 352, ends at pixel 383 and is still clear. The second would end
    // at 399, in column 12 where the item lies, and a full load makes that item block like a wall.
    move_player(DIR_RIGHT);
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 352);  // stops flush, the item stays
    EXPECT_EQ(game.rooms[0].tiles[10][12], 'A');
    EXPECT_STREQ(game.message_line1, "kept");
    EXPECT_STREQ(game.message_line2, "But You Can't Carry Any More!");
}

TEST_F(PlayerMove, FirstSolidTileInCornerOrderDecides)
{
    // Stepping right from y 336 covers rows 10 and 11 of column 11: top before bottom.
    struct Case {
        const char* what;
        char top, bottom;
        int end_x;
        bool taken;
    } cases[] = {
        {"the Sword above a wall", 'E', 'c', 336, true},
        {"a wall above the Sword", 'c', 'E', 320, false},
    };
    for (const Case& c : cases) {
        SetUp();
        game.player_y = 336;
        game.rooms[0].tiles[10][11] = c.top;
        game.rooms[0].tiles[11][11] = c.bottom;
        move_player(DIR_RIGHT);
        // Only the first solid tile counts. With the Sword on top it is taken and the step goes
        // through to 336, although a wall lies in the row below; with the wall on top the Sword is
        // not reached.
        EXPECT_EQ(game.player_x, c.end_x) << c.what;
        EXPECT_EQ((game.carried & item_flag(ITEM_SWORD)) != 0, c.taken) << c.what;
        // Looks at whichever of the two tiles was given the Sword.
        EXPECT_EQ(c.top == 'E' ? game.rooms[0].tiles[10][11] : game.rooms[0].tiles[11][11], c.taken ? ' ' : 'E')
            << c.what;
    }
}

// Places the Bat, monster 6, 40 pixels to the right. A full step would leave 24 pixels between the
// two, less than the 32 they need, so the player stops after 8, at 328. The base set-up runs first
// because it resets the game that the Bat is then placed in.
class Attack : public PlayerMove {
protected:
    void SetUp() override
    {
        PlayerMove::SetUp();
        MonsterRecord& bat = game.monsters[6];
        bat.room = 1;
        bat.state = MONSTER_ACTIVE;
        bat.x = 360;  // 40 pixels right of the player
        bat.y = 320;
    }
};

TEST_F(Attack, RunningIntoAMonsterAttacksOnceAndMissesWithoutTheSword)
{
    struct Case {
        const char* what;
        bool wall;  // a wall right beside the player as well
        int bat_x;
        int draw;
        int end_x;
    } cases[] = {
        {"the step stops exactly 32 pixels apart", false, 360, 7, 328},
        {"without the Sword even the best draw misses", false, 360, 0, 328},
        {"a wall and the Bat together still attack", true, 340, 9, 320},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.wall)
            game.rooms[0].tiles[10][11] = 'c';
        // At 340 the Bat already overlaps the player's box and the wall stops him at 320, so the
        // attack cannot depend on his having moved.
        game.monsters[6].x = c.bat_x;
        script_random({c.draw});
        move_player(DIR_RIGHT);
        EXPECT_EQ(game.player_x, c.end_x) << c.what;
        EXPECT_EQ(random_draws_made(), 1) << c.what;
        // The Bat has an empty adjective, which leaves two spaces before its name.
        EXPECT_STREQ(game.message_line1, "You Missed The  Bat!") << c.what;
        EXPECT_EQ(game.monsters[6].hit_points, 40) << c.what;
        EXPECT_EQ(game.monsters[6].state, MONSTER_ACTIVE) << c.what;
    }
}

TEST_F(Attack, HitsTakeTenToNineteenAndTheKillingBlowNamesTheOldAdjective)
{
    game.carried = item_flag(ITEM_SWORD);
    // The copy takes over the Bat's room, place and active state; moving the Bat itself to room 0
    // then leaves a single monster in the way.
    game.monsters[0] = game.monsters[6];  // a monster with an adjective, in the same place
    std::strcpy(game.monsters[0].adjective, "Stone");
    std::strcpy(game.monsters[0].name, "Gollem");
    game.monsters[6].room = 0;
    game.monsters[0].hit_points = 25;

    // The second draw is added to ten: 4 takes 14 and leaves 11 of 25. In the next attack 1 takes
    // 11 and leaves 0, which already counts as killed.
    script_random({3, 4});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.monsters[0].hit_points, 11);
    EXPECT_STREQ(game.message_line1, "You Hit The Stone Gollem!");

    game.player_x = 320;
    script_random({0, 1});
    move_player(DIR_RIGHT);
    // The message must be put together before the adjective becomes Dead, or it would name a Dead
    // Gollem.
    EXPECT_STREQ(game.message_line1, "You Killed The Stone Gollem!");
    EXPECT_EQ(game.monsters[0].state, MONSTER_DEAD);
    EXPECT_STREQ(game.monsters[0].adjective, "Dead");

    // The dead monster no longer blocks: the player walks over it.
    game.player_x = 320;
    script_random({});
    move_player(DIR_RIGHT);
    // A living monster at 360 would have stopped this step at 328.
    EXPECT_EQ(game.player_x, 336);
}

TEST_F(Attack, TwoMonstersInARoomTheBlowsGoToTheOneStillStanding)
{
    // A castle with the Bat and a dead Gollem in one room: the Bat is run into and hit, the
    // dead one takes nothing.
    game.carried = item_flag(ITEM_SWORD);
    MonsterRecord& gollem = game.monsters[7];
    gollem.room = 1;
    gollem.state = MONSTER_DEAD;
    gollem.hit_points = -5;
    gollem.x = 100;
    gollem.y = 100;
    script_random({3, 4});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.monsters[6].hit_points, 26);
    EXPECT_STREQ(game.message_line1, "You Hit The  Bat!");
    EXPECT_EQ(gollem.hit_points, -5);
}

TEST_F(Attack, TheVampireAndFairiesBlockButAreNotAttacked)
{
    struct Case {
        const char* what;
        int monster;
        const char* line1;
    } cases[] = {
        {"the Vampire", 8, "The Is A Vampire Blocking Your Path,"},
        {"the first Fairy", 9, "The Is A Fairy Blocking Your Path,"},
        {"the second Fairy", 10, "The Is A Fairy Blocking Your Path,"},
    };
    for (const Case& c : cases) {
        SetUp();
        game.carried = item_flag(ITEM_SWORD);  // even with the Sword
        game.monsters[6].room = 0;
        MonsterRecord& m = game.monsters[c.monster];
        m.room = 1;
        m.state = MONSTER_ACTIVE;
        m.x = 360;
        m.y = 320;
        // Kept from the monster's own record, so the check needs no fixed number for each monster.
        const int hit_points = m.hit_points;
        script_random({});
        move_player(DIR_RIGHT);
        EXPECT_EQ(game.player_x, 328) << c.what;
        // No draw at all means that no attack was tried, which a miss alone would not show.
        EXPECT_EQ(random_draws_made(), 0) << c.what;
        EXPECT_STREQ(game.message_line1, c.line1) << c.what;
        EXPECT_STREQ(game.message_line2, "But It Can't Be Hurt!") << c.what;
        EXPECT_EQ(m.hit_points, hit_points) << c.what;
        EXPECT_EQ(m.state, MONSTER_ACTIVE) << c.what;
    }
}

}  // namespace
