// The player program's parts on small castles: the route search foresees what the main
// loop's pass does, the chooser is answered, uses and harmless drops are found.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "player/autoplayer.h"
#include "player/key_feed.h"
#include "player/planner.h"
#include "player/route_search.h"
#include "actors/monster_step.h"
#include "state/monster_table.h"
#include "state/item_table.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "support/headless.h"

namespace {

class Planner : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        install_key_feed();
        game.player_x = 64;
        game.player_y = 64;
    }

    Route route_to(int room, int x, int y)
    {
        static WorldCopy base;
        save_world(base);
        RouteQuery q;
        q.goal = [=](int) { return (game.current_room == room && game.player_x == x && game.player_y == y) ? 0 : -1; };
        feed_silent(true);
        Route r = find_route(base, q);
        feed_silent(false);
        return r;
    }

    // Plays the route through the main loop's pass, checking each place foreseen.
    void walk(const Route& r)
    {
        for (size_t k = 0; k < r.arrows.size(); ++k) {
            feed_hold({r.arrows[k]});
            run_pass();
            feed_hold({});
            ASSERT_EQ(game.current_room, r.expected[k].room) << "pass " << k;
            ASSERT_EQ(game.player_x, r.expected[k].x) << "pass " << k;
            ASSERT_EQ(game.player_y, r.expected[k].y) << "pass " << k;
        }
    }
};

TEST_F(Planner, TheRouteAroundAWallIsTheOneThePassWalks)
{
    // A wall across the room with one gap at its east end.
    set_row(1, 8, "cccccccccccccccccccc   cc");
    const Route r = route_to(1, 64, 384);
    ASSERT_EQ(r.tag, 0);
    EXPECT_GT(r.arrows.size(), 30u);  // the long way round through the gap
    walk(r);
    EXPECT_EQ(game.player_y, 384);
}

TEST_F(Planner, RoutesTakeEdgeExitsAndStairsAsThePassDoes)
{
    set_row(1, 5, "c                        ");  // an opening in the east wall of room 1
    game.rooms[0].exits[EXIT_RIGHT] = 2;
    game.rooms[1].tiles[5][0] = ' ';
    game.rooms[1].tiles[10][10] = 'n';  // stairs from room 2 up to room 3
    game.rooms[1].exits[EXIT_STAIR_N] = 3;
    const Route r = route_to(3, 320, 352);
    ASSERT_EQ(r.tag, 0);
    ASSERT_FALSE(r.expected.empty());
    EXPECT_NE(std::find_if(r.expected.begin(), r.expected.end(), [](const Place& p) { return p.room == 2; }),
              r.expected.end());
    walk(r);
    EXPECT_EQ(game.current_room, 3);
}

TEST_F(Planner, ARouteTakesOnlyTheItemsItMay)
{
    set_row(1, 8, "cccccccccccccccccccccBccc");  // the Scepter in the only gap
    game.items[ITEM_SCEPTER].room = 1;
    game.items[ITEM_SCEPTER].row = 8;
    game.items[ITEM_SCEPTER].col = 21;
    EXPECT_LT(route_to(1, 64, 384).tag, 0);

    static WorldCopy base;
    save_world(base);
    RouteQuery q;
    q.goal = [](int) { return (game.carried & item_flag(ITEM_SCEPTER)) ? 1 : -1; };
    q.may_take = item_flag(ITEM_SCEPTER);
    feed_silent(true);
    const Route r = find_route(base, q);
    feed_silent(false);
    ASSERT_EQ(r.tag, 1);
    EXPECT_EQ(game.carried, 0);  // the search left the game as it was
    walk(r);
    EXPECT_EQ(game.carried, item_flag(ITEM_SCEPTER));
    EXPECT_EQ(game.rooms[0].tiles[8][21], ' ');
}

// The simulator puts back only what a step may have changed: every step must still start
// from the base, after a pick-up, a blow at a monster and a way into another room.
TEST_F(Planner, EveryStepStartsFromTheBaseAgain)
{
    set_row(1, 2, "c   B                   c");  // the Scepter two tiles right of the knight
    game.items[ITEM_SCEPTER].room = 1;
    game.items[ITEM_SCEPTER].row = 2;
    game.items[ITEM_SCEPTER].col = 4;
    game.carried = item_flag(ITEM_SWORD);
    game.carried_count = 1;
    MonsterRecord& m = game.monsters[0];  // a monster just below the knight
    m.room = 1;
    m.x = 64;
    m.y = 112;
    m.state = MONSTER_ACTIVE;
    m.hit_points = 500;
    set_row(1, 9, "                         ");  // a doorway east into room 2, where a monster stands
    game.rooms[0].exits[EXIT_RIGHT] = 2;
    game.rooms[1].tiles[9][0] = ' ';
    game.monsters[1].room = 2;
    game.monsters[1].x = 5;
    game.monsters[1].y = 5;
    game.monsters[1].state = MONSTER_INACTIVE;
    game.player_x = 64;
    game.player_y = 64;
    static WorldCopy base;
    save_world(base);
    script_random(std::vector<int>(400, 0));  // every blow hits
    feed_silent(true);
    {
        StepSim sim(base);
        const Place at_start = place_now();
        const auto same_as_base = [&] {
            return std::memcmp(game.rooms, base.game.rooms, sizeof game.rooms) == 0 &&
                   std::memcmp(game.items, base.game.items, sizeof game.items) == 0 &&
                   std::memcmp(game.monsters, base.game.monsters, sizeof game.monsters) == 0 &&
                   game.carried == base.game.carried && game.carried_count == base.game.carried_count;
        };
        struct Case {
            Place from;
            int arrow;
            bool (*changed)(const WorldCopy&);
        };
        const Case cases[] = {
            {{1, 96, 64, DIR_RIGHT},
             KEY_RIGHT,
             [](const WorldCopy& b) { return game.carried != b.game.carried; }},  // the Scepter taken
            {{1, 64, 80, DIR_DOWN},
             KEY_DOWN,
             [](const WorldCopy& b) { return game.monsters[0].hit_points != b.game.monsters[0].hit_points; }},
            {{1, LAST_BOX_X, 288, DIR_RIGHT},
             KEY_RIGHT,
             [](const WorldCopy&) { return game.current_room == 2 && game.monsters[1].state == MONSTER_ACTIVE; }},
        };
        for (const Case& c : cases) {
            sim.place(c.from);
            sim.step(c.arrow);
            EXPECT_TRUE(c.changed(base)) << "arrow " << c.arrow << " from " << c.from.x << "," << c.from.y;
            sim.place(at_start);
            EXPECT_TRUE(same_as_base()) << "after arrow " << c.arrow << " from " << c.from.x << "," << c.from.y;
        }
    }
    feed_silent(false);
}

TEST_F(Planner, AFruitlessSearchIsRememberedOnlyWithinItsReachAndWorld)
{
    forget_searches();
    set_row(1, 8, "ccccccccccccccccccccccccc");  // a wall across the room: the south is out of reach
    RouteQuery q;
    q.goal = [](int) { return (game.current_room == 1 && game.player_y >= 320) ? 0 : -1; };
    q.memo_key = 7;
    const auto search_from = [&](int x, int y) {
        game.player_x = x;
        game.player_y = y;
        static WorldCopy base;
        save_world(base);
        feed_silent(true);
        const Route r = find_route(base, q);
        feed_silent(false);
        return r;
    };
    const Route first = search_from(64, 64);
    EXPECT_LT(first.tag, 0);
    EXPECT_GT(first.places, 100);  // the whole north half walked
    const Route again = search_from(160, 96);
    EXPECT_LT(again.tag, 0);
    EXPECT_EQ(again.places, 0);  // within the same reach: answered from memory
    q.memo_key = 8;              // another goal: searched again
    EXPECT_GT(search_from(160, 96).places, 100);
    q.memo_key = 7;
    set_row(1, 8, "ccccccccccccccccccccc   c");  // a gap: the world is another
    const Route through = search_from(160, 96);
    EXPECT_EQ(through.tag, 0);
    EXPECT_GT(through.places, 0);
}

// A monster in the room is a wall to a search (a step moves no monster): its searches are
// remembered too, found or not, for as long as the monster stands where it stood; where it
// faces and its frame change nothing.
TEST_F(Planner, SearchesWithAMonsterInTheRoomAreRememberedWhileItStandsStill)
{
    forget_searches();
    reset_search_count();
    set_row(1, 8, "ccccccccccccccccccccccccc");
    MonsterRecord& m = game.monsters[0];
    m.room = 1;
    m.state = MONSTER_ACTIVE;
    m.x = 448;
    m.y = 64;
    RouteQuery q;
    q.goal = [](int) { return (game.current_room == 1 && game.player_y >= 320) ? 0 : -1; };
    q.memo_key = 7;
    const auto search_from = [&](int x, int y) {
        game.player_x = x;
        game.player_y = y;
        static WorldCopy base;
        save_world(base);
        feed_silent(true);
        const Route r = find_route(base, q);
        feed_silent(false);
        return r;
    };
    EXPECT_GT(search_from(64, 64).places, 100);
    EXPECT_EQ(search_from(160, 96).places, 0);  // remembered
    m.dir = DIR_LEFT;
    ++m.frame;
    EXPECT_EQ(search_from(160, 96).places, 0);  // the same world to a step
    m.x = 384;
    EXPECT_GT(search_from(160, 96).places, 100);  // it moved: searched again

    set_row(1, 8, "ccccccccccccccccccccc   c");
    const Route through = search_from(160, 96);
    ASSERT_EQ(through.tag, 0);
    const long searched = searched_places();
    const Route again = search_from(160, 96);
    EXPECT_EQ(searched_places(), searched);  // the route found before, not searched again
    EXPECT_EQ(again.arrows, through.arrows);
    EXPECT_EQ(again.tag, 0);
    m.x = 320;
    const Route moved = search_from(160, 96);
    EXPECT_GT(searched_places(), searched);  // it moved: searched again
    EXPECT_EQ(moved.tag, 0);
}

TEST_F(Planner, TheChooserAnswerPicksTheItemAsked)
{
    for (int i : {ITEM_LAMP, ITEM_SWORD, ITEM_KEY, ITEM_HARP}) {
        game.carried |= item_flag(i);
        ++game.carried_count;
    }
    game.player_x = 320;
    game.player_y = 320;
    game.player_dir = DIR_DOWN;
    for (int i : {ITEM_KEY, ITEM_LAMP, ITEM_HARP}) {
        feed_hold({KEY_D});
        feed_then(chooser_answer(i));
        run_pass();
        feed_hold({});
        EXPECT_FALSE(game.carried & item_flag(i)) << game.items[i].name;
        EXPECT_EQ(game.items[i].room, 1) << game.items[i].name;
        game.player_x += 64;  // a blank tile in front again
    }
    EXPECT_EQ(game.carried, item_flag(ITEM_SWORD));
}

TEST_F(Planner, UsesAreFoundWhereTheyChangeTheCastle)
{
    init_monsters();
    EXPECT_EQ(use_rooms(ITEM_HARP), (std::vector<int>{52, 54}));
    EXPECT_EQ(use_rooms(ITEM_HOLY_CROSS), std::vector<int>{28});
    EXPECT_EQ(use_rooms(ITEM_MAGIC_WAND), (std::vector<int>{67, 77}));
    EXPECT_EQ(use_rooms(ITEM_SCEPTER), std::vector<int>{1});
    EXPECT_TRUE(use_rooms(ITEM_WINE_FLASK).empty());
    EXPECT_TRUE(use_rooms(ITEM_BOOK).empty());
    // Once the Fairies have left, the Harp changes nothing any more.
    game.monsters[MONSTER_FAIRY_A].room = -1;
    game.monsters[MONSTER_FAIRY_A].state = MONSTER_DEAD;
    game.monsters[MONSTER_FAIRY_B].room = -1;
    game.monsters[MONSTER_FAIRY_B].state = MONSTER_DEAD;
    EXPECT_TRUE(use_rooms(ITEM_HARP).empty());
    EXPECT_EQ(game.current_room, 1);  // the trials leave the game as it was
}

TEST_F(Planner, ADropThatWouldCutTheRoomInTwoIsRefused)
{
    set_row(1, 9, "ccccc ccccccccccccccccccc");
    game.carried = item_flag(ITEM_CROWN);
    game.carried_count = 1;
    game.player_dir = DIR_DOWN;
    struct Case {
        int x, y;
        bool harmless;
    } cases[] = {
        {160, 256, false},  // facing the one gap in the wall
        {320, 160, true},   // open floor
        {160, 384, true},   // below the wall, away from the gap
    };
    for (const Case& c : cases) {
        game.player_x = c.x;
        game.player_y = c.y;
        EXPECT_EQ(drop_is_harmless(ITEM_CROWN), c.harmless) << c.x << "," << c.y;
        EXPECT_TRUE(game.carried & item_flag(ITEM_CROWN));  // only tried
    }
}

}  // namespace
