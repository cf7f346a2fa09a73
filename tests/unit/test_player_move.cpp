// The player's step: walls, creep, edges of the grid, doors, stairs, items and attacks.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "actors/collision.h"
#include "actors/player_move.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "support/headless.h"

namespace {

class PlayerMove : public ::testing::Test {
  protected:
    void SetUp() override
    {
        reset_game();
        open_room(1);
        game.player_x = 320;
        game.player_y = 320;
    }
};

TEST_F(PlayerMove, OpenFloorStepsSixteenPixelsAndAnimates)
{
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 336);
    EXPECT_EQ(game.player_dir, DIR_RIGHT);
    EXPECT_EQ(game.player_frame, 2);   // first frame of the new facing
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_frame, 3);
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_frame, 2);
}

TEST_F(PlayerMove, CreepsFlushAgainstAWall)
{
    struct Case {
        int dir, x, y, wall_col, wall_row, end_x, end_y;
    } cases[] = {
        {DIR_RIGHT, 313, 320, 11, 10, 320, 320},   // wall 7 pixels away: moves 7
        {DIR_LEFT, 327, 320, 9, 10, 320, 320},
        {DIR_DOWN, 320, 313, 10, 11, 320, 320},
        {DIR_UP, 320, 327, 10, 9, 320, 320},
        {DIR_RIGHT, 320, 320, 11, 10, 320, 320},   // adjacent: no move at all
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
        EXPECT_EQ(game.player_dir, c.dir);
    }
}

TEST_F(PlayerMove, PixelsLeftOfZeroStillLieInColumnZero)
{
    game.player_x = 0;
    move_player(DIR_LEFT);
    EXPECT_EQ(game.player_x, -16);
    move_player(DIR_LEFT);
    EXPECT_EQ(game.player_x, -31);   // -32 would reach column -1, outside the grid
    move_player(DIR_LEFT);
    EXPECT_EQ(game.player_x, -31);
}

TEST_F(PlayerMove, RightEdgeIsDecidedByColumn24)
{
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
    // Room 68's door opens with the Key, without a message.
    game.current_room = 68;
    open_room(68);
    game.rooms[67].tiles[15][8] = 'f';
    game.rooms[67].tiles[15][9] = 'f';
    game.player_x = 8 * 32;
    game.player_y = 14 * 32;
    move_player(DIR_DOWN);
    EXPECT_EQ(game.player_y, 14 * 32);
    EXPECT_STREQ(game.message_line1, "The Door Is Locked!");

    game.message_line1[0] = '\0';
    game.carried = item_flag(ITEM_KEY);
    move_player(DIR_DOWN);
    EXPECT_EQ(game.player_y, 14 * 32 + 16);
    EXPECT_EQ(game.rooms[67].tiles[15][8], ' ');
    EXPECT_EQ(game.rooms[67].tiles[15][9], ' ');
    EXPECT_STREQ(game.message_line1, "");

    // The gate of room 1 is sealed; a door elsewhere blocks silently.
    for (int room : {1, 5}) {
        game.current_room = room;
        open_room(room);
        game.rooms[room - 1].tiles[11][10] = 'f';
        game.player_x = 320;
        game.player_y = 320;
        game.message_line1[0] = '\0';
        move_player(DIR_DOWN);
        EXPECT_EQ(game.player_y, 320);
        EXPECT_STREQ(game.message_line1, room == 1 ? "The Gate Is Magically Sealed!" : "");
    }
}

TEST_F(PlayerMove, StairsBlockAndMarkTheTouch)
{
    game.rooms[0].tiles[11][10] = 'm';
    move_player(DIR_DOWN);
    EXPECT_EQ(game.player_y, 320);
    EXPECT_EQ(stair_touch, 1);
    stair_touch = 0;
    game.rooms[0].tiles[11][10] = 'n';
    move_player(DIR_DOWN);
    EXPECT_EQ(stair_touch, 2);
}

TEST_F(PlayerMove, WalkingIntoAnItemTakesItUnlessSixAreCarried)
{
    game.rooms[0].tiles[10][11] = 'V';   // the Crown
    game.carried_count = 5;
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
    move_player(DIR_RIGHT);
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 352);   // stops flush, the item stays
    EXPECT_EQ(game.rooms[0].tiles[10][12], 'A');
    EXPECT_STREQ(game.message_line1, "kept");
    EXPECT_STREQ(game.message_line2, "But You Can't Carry Any More!");
}

TEST_F(PlayerMove, FirstSolidTileInCornerOrderDecides)
{
    // Stepping right from y 336 covers rows 10 and 11 of column 11: top before bottom.
    game.player_y = 336;
    game.rooms[0].tiles[10][11] = 'E';
    game.rooms[0].tiles[11][11] = 'c';
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 336);
    EXPECT_TRUE(game.carried & item_flag(ITEM_SWORD));

    reset_game();
    open_room(1);
    game.player_x = 320;
    game.player_y = 336;
    game.rooms[0].tiles[10][11] = 'c';
    game.rooms[0].tiles[11][11] = 'E';
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 320);
    EXPECT_FALSE(game.carried & item_flag(ITEM_SWORD));
    EXPECT_EQ(game.rooms[0].tiles[11][11], 'E');
}

class Attack : public PlayerMove {
  protected:
    void SetUp() override
    {
        PlayerMove::SetUp();
        MonsterRecord& bat = game.monsters[6];
        bat.room = 1;
        bat.state = MONSTER_ACTIVE;
        bat.x = 360;   // 40 pixels right of the player
        bat.y = 320;
    }
};

TEST_F(Attack, RunningIntoAMonsterStopsTouchingAndAttacksOnce)
{
    script_random({7});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 328);   // exactly 32 pixels apart
    EXPECT_EQ(random_draws_made(), 1);
    EXPECT_STREQ(game.message_line1, "You Missed The  Bat!");
}

TEST_F(Attack, WithoutTheSwordEveryAttackMisses)
{
    script_random({0});
    move_player(DIR_RIGHT);
    EXPECT_STREQ(game.message_line1, "You Missed The  Bat!");
    EXPECT_EQ(game.monsters[6].hit_points, 40);
}

TEST_F(Attack, HitsTakeTenToNineteenAndTheKillingBlowNamesTheOldAdjective)
{
    game.carried = item_flag(ITEM_SWORD);
    game.monsters[0] = game.monsters[6];   // a monster with an adjective, in the same place
    std::strcpy(game.monsters[0].adjective, "Stone");
    std::strcpy(game.monsters[0].name, "Gollem");
    game.monsters[6].room = 0;
    game.monsters[0].hit_points = 25;

    script_random({3, 4});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.monsters[0].hit_points, 11);
    EXPECT_STREQ(game.message_line1, "You Hit The Stone Gollem!");

    game.player_x = 320;
    script_random({0, 1});
    move_player(DIR_RIGHT);
    EXPECT_STREQ(game.message_line1, "You Killed The Stone Gollem!");
    EXPECT_EQ(game.monsters[0].state, MONSTER_DEAD);
    EXPECT_STREQ(game.monsters[0].adjective, "Dead");

    // The dead monster no longer blocks: the player walks over it.
    game.player_x = 320;
    script_random({});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 336);
}

TEST_F(Attack, AWallAndAMonsterTogetherStillAttack)
{
    game.rooms[0].tiles[10][11] = 'c';
    game.monsters[6].x = 340;
    script_random({9});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 320);
    EXPECT_STREQ(game.message_line1, "You Missed The  Bat!");
}

TEST_F(Attack, TheVampireAndFairiesBlockButAreNotAttacked)
{
    game.monsters[6].room = 0;
    MonsterRecord& vampire = game.monsters[8];
    vampire.room = 1;
    vampire.state = MONSTER_ACTIVE;
    vampire.x = 360;
    vampire.y = 320;
    script_random({});
    move_player(DIR_RIGHT);
    EXPECT_EQ(game.player_x, 328);
    EXPECT_EQ(random_draws_made(), 0);
    EXPECT_STREQ(game.message_line1, "The Is A Vampire Blocking Your Path,");
    EXPECT_STREQ(game.message_line2, "But It Can't Be Hurt!");
}

}  // namespace
