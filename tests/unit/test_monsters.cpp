// The monsters: their facing, the chase-and-strike step and a new game's set-up.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "actors/monster_step.h"
#include "persist/score.h"
#include "state/game_state.h"
#include "state/monster_table.h"
#include "state/new_game.h"
#include "support/headless.h"
#include "state/castle_record.h"
#include "world/room_change.h"

namespace {

TEST(MonsterFacing, TurnsTowardThePlayer)
{
    struct Case {
        int dx, dy, dir;
    } cases[] = {
        {0, 40, DIR_UP},      // below the player
        {0, -40, DIR_DOWN},   // above
        {40, 0, DIR_LEFT},    // to his right
        {-40, 0, DIR_RIGHT},  // to his left
        {24, 24, DIR_UP},     // the exact diagonals
        {24, -24, DIR_LEFT},     {-24, -24, DIR_DOWN},
        {-24, 24, DIR_RIGHT},    {320, 320, DIR_UP},
        {-320, -320, DIR_DOWN},  {40, 32, DIR_LEFT},  // just off the diagonals, the larger offset wins
        {32, 40, DIR_UP},        {-40, -32, DIR_RIGHT},
        {-32, -40, DIR_DOWN},    {0, 0, DIR_UP},  // no offset: the angle is 0
        {-736, -544, DIR_RIGHT},                  // the far corners of a room
        {736, 544, DIR_LEFT},    {-544, 736, DIR_UP},
        {544, -736, DIR_DOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monster_facing(c.dx, c.dy), c.dir) << "dx " << c.dx << " dy " << c.dy;
}

// Every offset a room can hold, against the facing worked out in floating point: the angle
// from the monster to the player, a quarter turn to each facing, centred on the axes.
TEST(MonsterFacing, EveryOffsetFacesTheQuarterItsAngleLiesIn)
{
    int checked = 0;
    for (int dx = -736; dx <= 736; dx += 8)
        for (int dy = -544; dy <= 544; dy += 8) {
            const double d = 128.0 - std::atan2(dx, dy) * 128.0 / std::acos(-1.0);  // 0..256, a turn is 256
            const double frac = d - std::floor(d);
            if (std::fabs(frac - 0.5) < 0.05)
                continue;  // the library's table and floating point may round either way here
            const int whole = int(std::lround(d));
            const int dir = whole >= 96 && whole <= 159    ? DIR_UP
                            : whole >= 32 && whole <= 95   ? DIR_LEFT
                            : whole >= 160 && whole <= 223 ? DIR_RIGHT
                                                           : DIR_DOWN;
            ASSERT_EQ(monster_facing(dx, dy), dir) << "dx " << dx << " dy " << dy << " angle " << d;
            ++checked;
        }
    EXPECT_GT(checked, 12000);
}

class MonsterStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        open_room(1);
        game.player_x = 320;
        game.player_y = 320;
        script_random({});
    }

    // Puts monster i into the current room, active, at pixel (x, y).
    MonsterRecord& place(int i, int x, int y)
    {
        MonsterRecord& m = game.monsters[i];
        m.room = 1;
        m.state = MONSTER_ACTIVE;
        m.x = x;
        m.y = y;
        return m;
    }
};

TEST_F(MonsterStep, ClosesInEightPixelsOnEachAxis)
{
    struct Case {
        int x, y, end_x, end_y;
    } cases[] = {
        {384, 324, 376, 324},  // 4 below: the up and the down move cancel
        {384, 328, 376, 320},  // 8 below: reaches the player's y
        {256, 200, 264, 208},
        {320, 320, 320, 320},  // on the player: no move at all
    };
    for (const Case& c : cases) {
        SetUp();
        MonsterRecord& m = place(0, c.x, c.y);
        monster_step();
        EXPECT_EQ(m.x, c.end_x) << c.x << "," << c.y;
        EXPECT_EQ(m.y, c.end_y) << c.x << "," << c.y;
        EXPECT_EQ(random_draws_made(), 0) << c.x << "," << c.y;
        EXPECT_STREQ(game.message_line2, "") << c.x << "," << c.y;
    }
}

TEST_F(MonsterStep, FacesThePlayerAndAnimatesInItsBand)
{
    MonsterRecord& m = place(0, 448, 320);  // right of the player
    m.frame = 4;
    monster_step();
    EXPECT_EQ(m.dir, DIR_LEFT);
    EXPECT_EQ(m.frame, 6);
    monster_step();
    EXPECT_EQ(m.frame, 7);
    monster_step();
    EXPECT_EQ(m.frame, 6);
}

TEST_F(MonsterStep, AMonsterNextToThePlayerStrikesOnEveryStep)
{
    MonsterRecord& m = place(0, 352, 320);
    std::strcpy(game.message_line1, "You Missed The Stone Gollem!");
    script_random({3, 4, 0});
    monster_step();
    EXPECT_EQ(m.x, 352);  // the move that would touch him is taken back
    EXPECT_EQ(game.health, 196);
    EXPECT_STREQ(game.message_line2, "The Stone Gollem Hit You!");
    monster_step();
    EXPECT_EQ(game.health, 196);
    EXPECT_STREQ(game.message_line2, "The Stone Gollem Missed You!");
    monster_step();
    EXPECT_EQ(game.health, 192);
    EXPECT_STREQ(game.message_line1, "You Missed The Stone Gollem!");
    EXPECT_EQ(random_draws_made(), 3);
    EXPECT_FALSE(game_over);
}

TEST_F(MonsterStep, AHitBelowOneHealthEndsTheGame)
{
    struct Case {
        int health;
        bool over;
    } cases[] = {{5, false}, {4, true}, {2, true}};
    for (const Case& c : cases) {
        SetUp();
        place(0, 320, 352);  // Stone Gollem, damage 4, below the player
        game.health = c.health;
        script_random({0});
        monster_step();
        EXPECT_EQ(game.health, c.health - 4);
        EXPECT_EQ(game_over, c.over) << "health " << c.health;
    }
}

TEST_F(MonsterStep, OneStrikePerStepByTheLastMonsterMarked)
{
    place(0, 352, 320);  // Stone Gollem on the right
    place(1, 288, 320);  // kobold, no adjective, on the left
    script_random({0});
    monster_step();
    EXPECT_EQ(random_draws_made(), 1);
    EXPECT_EQ(game.health, 196);
    EXPECT_STREQ(game.message_line2, "The  kobold Hit You!");
}

TEST_F(MonsterStep, TilesOtherThanFloorTakeTheMoveBack)
{
    struct Case {
        char tile;
        int end_x;
    } cases[] = {
        {' ', 376}, {'#', 376}, {'*', 376}, {'c', 384}, {'A', 384}, {'f', 384}, {'m', 384}, {'n', 384},
    };
    for (const Case& c : cases) {
        SetUp();
        game.rooms[0].tiles[10][11] = c.tile;  // under the monster's left edge after the move
        MonsterRecord& m = place(0, 384, 320);
        monster_step();
        EXPECT_EQ(m.x, c.end_x) << "tile '" << c.tile << "'";
        EXPECT_EQ(game.rooms[0].tiles[10][11], c.tile);
        EXPECT_EQ(stair_touch, 0);
        EXPECT_EQ(game.carried, 0);
    }
}

TEST_F(MonsterStep, ABlockedAxisDoesNotStopTheOther)
{
    game.rooms[0].tiles[9][12] = 'c';  // above the monster
    MonsterRecord& m = place(0, 384, 320);
    game.player_y = 200;
    monster_step();
    EXPECT_EQ(m.y, 320);
    EXPECT_EQ(m.x, 376);
}

TEST_F(MonsterStep, TheVampireAndTheFairiesTurnInPlaceAndNeverStrike)
{
    // Only the Fairies animate; the Vampire keeps the first frame of its facing.
    struct Case {
        const char* what;
        int monster, x, y, start_frame, dir, first_frame, second_frame;
    } cases[] = {
        {"the Vampire, right of the player", 8, 352, 320, 4, DIR_LEFT, 6, 6},
        {"the first Fairy, above the player", 9, 320, 288, 0, DIR_DOWN, 4, 5},
        {"the second Fairy, above the player", 10, 320, 288, 0, DIR_DOWN, 4, 5},
    };
    for (const Case& c : cases) {
        SetUp();
        MonsterRecord& m = place(c.monster, c.x, c.y);  // touching distance
        m.frame = c.start_frame;
        monster_step();
        EXPECT_EQ(m.dir, c.dir) << c.what;
        EXPECT_EQ(m.frame, c.first_frame) << c.what;
        monster_step();
        EXPECT_EQ(m.frame, c.second_frame) << c.what;
        EXPECT_EQ(m.x, c.x) << c.what;
        EXPECT_EQ(m.y, c.y) << c.what;
        EXPECT_EQ(random_draws_made(), 0) << c.what;
        EXPECT_EQ(game.health, 200) << c.what;
        EXPECT_STREQ(game.message_line2, "") << c.what;
    }
}

TEST_F(MonsterStep, DeadMonstersAndThoseOfOtherRoomsNeitherMoveTurnsNorStrike)
{
    struct Case {
        const char* what;
        int x, y, room, state;
    } cases[] = {
        {"dead, next to the player", 352, 320, 1, MONSTER_DEAD},
        {"dead, far away", 600, 100, 1, MONSTER_DEAD},
        {"dead, on the player", 320, 320, 1, MONSTER_DEAD},
        {"waiting in another room", 400, 400, 2, MONSTER_INACTIVE},
        {"in another room, next to the spot of the player", 352, 320, 2, MONSTER_INACTIVE},
    };
    for (const Case& c : cases) {
        SetUp();
        MonsterRecord& m = place(0, c.x, c.y);
        m.room = c.room;
        m.state = c.state;
        m.dir = DIR_UP;
        m.frame = 1;
        monster_step();
        EXPECT_EQ(m.x, c.x) << c.what;
        EXPECT_EQ(m.y, c.y) << c.what;
        EXPECT_EQ(m.dir, DIR_UP) << c.what;
        EXPECT_EQ(m.frame, 1) << c.what;
        EXPECT_EQ(m.state, c.state) << c.what;
        EXPECT_EQ(random_draws_made(), 0) << c.what;
        EXPECT_EQ(game.health, 200) << c.what;
        EXPECT_STREQ(game.message_line2, "") << c.what;
    }
}

TEST(InitMonsters, ANewGameHoldsElevenLivingMonstersEachAloneInARoomOfThePlayfield)
{
    reset_game();
    for (MonsterRecord& m : game.monsters) {  // what a finished game leaves behind
        m.state = MONSTER_DEAD;
        m.room = -1;
        m.x = 999;
        m.y = -40;
        m.dir = DIR_RIGHT;
        m.frame = 7;
        m.hit_points = -3;
        std::strcpy(m.adjective, "Dead");
    }
    init_monsters();
    bool room_taken[ROOM_COUNT + 1] = {};
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord& m = game.monsters[i];
        SCOPED_TRACE(::testing::Message() << "monster " << i << " " << m.name);
        EXPECT_EQ(m.state, MONSTER_INACTIVE);  // none dead, none awake before its room is entered
        EXPECT_EQ(m.dir, DIR_UP);
        EXPECT_EQ(m.frame, 0);
        EXPECT_STRNE(m.adjective, "Dead");
        EXPECT_STRNE(m.name, "");
        EXPECT_EQ(m.kind, 1 << i);
        EXPECT_GE(m.sprite_set, 0);
        EXPECT_LT(m.sprite_set, 8);
        // Only the Vampire and the Fairies cannot be hurt; the others fight and can be killed.
        EXPECT_EQ(monster_is_unhurtable(m), i >= MOVING_MONSTERS);
        if (i < MOVING_MONSTERS) {
            EXPECT_GT(m.hit_points, 0);
            EXPECT_GT(m.damage, 0);
        }
        // A room of the castle other than the way out, one monster to a room.
        ASSERT_GE(m.room, 1);
        ASSERT_LT(m.room, castle.places.way_out_room);
        EXPECT_FALSE(room_taken[m.room]);
        room_taken[m.room] = true;
        // In tile units, on a tile that is drawn.
        EXPECT_GE(m.x, 0);
        EXPECT_LT(m.x, ROOM_COLS - 1);
        EXPECT_GE(m.y, 0);
        EXPECT_LT(m.y, ROOM_ROWS - 1);
    }
}

TEST(InitMonsters, EachMonsterWakesInPixelsWhenItsRoomIsEnteredAndSleepsInTilesWhenLeft)
{
    reset_game();
    init_monsters();
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord start = game.monsters[i];
        const MonsterRecord& m = game.monsters[i];
        SCOPED_TRACE(::testing::Message() << "monster " << i << " " << start.name);
        enter_room(start.room);
        EXPECT_EQ(m.state, MONSTER_ACTIVE);
        EXPECT_EQ(m.x, start.x * TILE);
        EXPECT_EQ(m.y, start.y * TILE);
        // Its whole picture lies on the playfield's drawn tiles.
        EXPECT_LE(m.x + BOX_FAR, PLAYFIELD_COLS * TILE - 1);
        EXPECT_LE(m.y + BOX_FAR, PLAYFIELD_ROWS * TILE - 1);
        enter_room(castle.places.start_room);
        EXPECT_EQ(m.state, MONSTER_INACTIVE);
        EXPECT_EQ(m.x, start.x);
        EXPECT_EQ(m.y, start.y);
    }
}

TEST(InitMonsters, EveryMonsterThatCanDieIsWorthPointsAndTheFairiesNone)
{
    reset_game();
    init_monsters();
    const int before = compute_score();
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        MonsterRecord& m = game.monsters[i];
        m.state = MONSTER_DEAD;  // killed, or for the Fairies driven off by the Harp
        const int gained = compute_score() - before;
        m.state = MONSTER_INACTIVE;
        EXPECT_EQ(gained, m.points) << i;
        if (i < MOVING_MONSTERS) {
            EXPECT_GT(gained, 0) << "monster " << i << " " << m.name;
        }
    }
    EXPECT_EQ(game.monsters[MONSTER_FAIRY_A].points, 0);
    EXPECT_EQ(game.monsters[MONSTER_FAIRY_B].points, 0);
}

}  // namespace
