// The monsters: their facing, the chase-and-strike step and a new game's set-up.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "actors/monster_step.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "support/headless.h"

namespace {

TEST(MonsterFacing, TurnsTowardThePlayer)
{
    struct Case {
        int dx, dy, dir;
    } cases[] = {
        {0, 40, DIR_UP},        // below the player
        {0, -40, DIR_DOWN},     // above
        {40, 0, DIR_LEFT},      // to his right
        {-40, 0, DIR_RIGHT},    // to his left
        {24, 24, DIR_UP},       // the exact diagonals
        {24, -24, DIR_LEFT},
        {-24, -24, DIR_DOWN},
        {-24, 24, DIR_RIGHT},
        {320, 320, DIR_UP},
        {-320, -320, DIR_DOWN},
        {40, 32, DIR_LEFT},     // just off the diagonals, the larger offset wins
        {32, 40, DIR_UP},
        {-40, -32, DIR_RIGHT},
        {-32, -40, DIR_DOWN},
        {0, 0, DIR_UP},         // no offset: the angle is 0
        {-736, -544, DIR_RIGHT},  // the far corners of a room
        {736, 544, DIR_LEFT},
        {-544, 736, DIR_UP},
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
            const double d = 128.0 - std::atan2(dx, dy) * 128.0 / std::acos(-1.0);   // 0..256, a turn is 256
            const double frac = d - std::floor(d);
            if (std::fabs(frac - 0.5) < 0.05)
                continue;   // the library's table and floating point may round either way here
            const int whole = int(std::lround(d));
            const int dir = whole >= 96 && whole <= 159   ? DIR_UP
                            : whole >= 32 && whole <= 95  ? DIR_LEFT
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
        {384, 324, 376, 324},   // 4 below: the up and the down move cancel
        {384, 328, 376, 320},   // 8 below: reaches the player's y
        {256, 200, 264, 208},
        {320, 320, 320, 320},   // on the player: no move at all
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
    MonsterRecord& m = place(0, 448, 320);   // right of the player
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
    EXPECT_EQ(m.x, 352);   // the move that would touch him is taken back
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
        place(0, 320, 352);   // Stone Gollem, damage 4, below the player
        game.health = c.health;
        script_random({0});
        monster_step();
        EXPECT_EQ(game.health, c.health - 4);
        EXPECT_EQ(game_over, c.over) << "health " << c.health;
    }
}

TEST_F(MonsterStep, OneStrikePerStepByTheLastMonsterMarked)
{
    place(0, 352, 320);   // Stone Gollem on the right
    place(1, 288, 320);   // kobold, no adjective, on the left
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
        game.rooms[0].tiles[10][11] = c.tile;   // under the monster's left edge after the move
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
    game.rooms[0].tiles[9][12] = 'c';   // above the monster
    MonsterRecord& m = place(0, 384, 320);
    game.player_y = 200;
    monster_step();
    EXPECT_EQ(m.y, 320);
    EXPECT_EQ(m.x, 376);
}

TEST_F(MonsterStep, TheVampireTurnsButKeepsTheFirstFrameAndStays)
{
    MonsterRecord& v = place(8, 352, 320);   // next to the player
    v.frame = 4;
    monster_step();
    monster_step();
    EXPECT_EQ(v.dir, DIR_LEFT);
    EXPECT_EQ(v.frame, 6);
    EXPECT_EQ(v.x, 352);
    EXPECT_EQ(v.y, 320);
    EXPECT_EQ(random_draws_made(), 0);
    EXPECT_EQ(game.health, 200);
}

TEST_F(MonsterStep, FairiesTurnAndAnimateInPlace)
{
    for (int i : {9, 10}) {
        SetUp();
        MonsterRecord& f = place(i, 320, 288);   // above the player, touching distance
        monster_step();
        EXPECT_EQ(f.dir, DIR_DOWN);
        EXPECT_EQ(f.frame, 4);
        monster_step();
        EXPECT_EQ(f.frame, 5);
        EXPECT_EQ(f.x, 320);
        EXPECT_EQ(f.y, 288);
        EXPECT_EQ(random_draws_made(), 0);
    }
}

TEST_F(MonsterStep, ADeadMonsterNeitherMovesTurnsNorStrikes)
{
    MonsterRecord& m = place(0, 352, 320);
    m.state = MONSTER_DEAD;
    m.dir = DIR_UP;
    m.frame = 1;
    MonsterRecord& far = place(3, 600, 100);
    far.state = MONSTER_DEAD;
    monster_step();
    EXPECT_EQ(m.x, 352);
    EXPECT_EQ(m.dir, DIR_UP);
    EXPECT_EQ(m.frame, 1);
    EXPECT_EQ(far.x, 600);
    EXPECT_EQ(far.y, 100);
    EXPECT_EQ(random_draws_made(), 0);
}

TEST_F(MonsterStep, MonstersOfOtherRoomsStayPut)
{
    MonsterRecord& m = place(0, 400, 400);
    m.room = 2;
    m.state = MONSTER_INACTIVE;
    monster_step();
    EXPECT_EQ(m.x, 400);
    EXPECT_EQ(m.frame, 0);
}

TEST(InitMonsters, ANewGameStartsFromTheTableInTileUnits)
{
    reset_game();
    for (MonsterRecord& m : game.monsters) {
        m.state = MONSTER_DEAD;
        m.x = 999;
        std::strcpy(m.adjective, "Dead");
    }
    init_monsters();
    struct Row {
        const char *adjective, *name;
        int kind, y, x, damage, hit_points, room;
    } rows[] = {
        {"Stone", "Gollem", 1, 8, 12, 4, 80, 4},  {"", "kobold", 2, 11, 11, 4, 80, 21},
        {"Jade", "Demon", 4, 7, 12, 5, 120, 14},  {"Baby", "Dragon", 8, 9, 5, 5, 120, 24},
        {"", "WTF", 16, 13, 17, 3, 80, 73},       {"", "Bug", 32, 4, 16, 1, 50, 70},
        {"", "Bat", 64, 4, 17, 2, 40, 68},        {"", "Snake", 128, 13, 16, 3, 50, 17},
        {"", "Vampire", 256, 9, 23, 0, 31, 28},   {"", "Fairy", 512, 9, 0, 0, 0, 52},
        {"", "Fairy", 1024, 0, 11, 0, 0, 54},
    };
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord& m = game.monsters[i];
        EXPECT_STREQ(m.adjective, rows[i].adjective) << i;
        EXPECT_STREQ(m.name, rows[i].name) << i;
        EXPECT_EQ(m.kind, rows[i].kind) << i;
        EXPECT_EQ(m.y, rows[i].y) << i;
        EXPECT_EQ(m.x, rows[i].x) << i;
        EXPECT_EQ(m.damage, rows[i].damage) << i;
        EXPECT_EQ(m.hit_points, rows[i].hit_points) << i;
        EXPECT_EQ(m.room, rows[i].room) << i;
        EXPECT_EQ(m.state, MONSTER_INACTIVE) << i;
        EXPECT_EQ(m.frame, 0) << i;
    }
}

}  // namespace
