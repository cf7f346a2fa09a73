// A new game's set-up: the tables, the player's starting values, the messages and the flags.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "state/castle_codec.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/messages.h"
#include "state/monster_table.h"
#include "state/new_game.h"
#include "support/headless.h"

namespace {

// A game well under way: the knight elsewhere, hurt and laden, words on both lines, every
// flag up, a monster slain and an item moved.
void play_a_while()
{
    reset_game();
    game.player_x = 1;
    game.player_y = 2;
    game.player_dir = DIR_LEFT;
    game.player_frame = 7;
    game.carried = 0x55;
    game.carried_count = 4;
    game.worn = 0x40;
    game.current_room = 30;
    game.health = 5;
    game.rooms_visited = 17;
    say("You Found a Lamp!", "The Bat Hit You!");
    stair_touch = 2;
    game_over = true;
    player_drowned = true;
    game.monsters[0].state = MONSTER_DEAD;
    game.monsters[0].hit_points = 0;
    game.items[ITEM_LAMP].room = 99;
    game.rooms[16].tiles[13][18] = 'c';
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Bob");
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Gorvil");
    game.high_score = 121;
}

TEST(NewGame, SetsThePlayersStartingValues)
{
    play_a_while();
    start_new_game();
    EXPECT_EQ(game.player_x, 384);
    EXPECT_EQ(game.player_y, 412);
    EXPECT_EQ(game.player_dir, DIR_DOWN);
    EXPECT_EQ(game.player_frame, 4);
    EXPECT_EQ(game.carried, 0);
    EXPECT_EQ(game.carried_count, 0);
    EXPECT_EQ(game.worn, 0);
    EXPECT_EQ(game.current_room, 1);
    EXPECT_EQ(game.health, 200);
    EXPECT_EQ(game.rooms_visited, 1);
}

TEST(NewGame, EmptiesTheMessagesClearsTheFlagsAndCopiesTheTables)
{
    play_a_while();
    start_new_game();
    EXPECT_STREQ(game.message_line1, "");
    EXPECT_STREQ(game.message_line2, "");
    EXPECT_EQ(stair_touch, 0);
    EXPECT_FALSE(game_over);
    EXPECT_FALSE(player_drowned);
    EXPECT_EQ(std::memcmp(game.monsters, monster_table, sizeof game.monsters), 0);
    EXPECT_EQ(std::memcmp(game.items, item_table, sizeof game.items), 0);
    EXPECT_EQ(game.rooms[16].tiles[13][18], 'A');  // the Lamp's letter back in its room
    // Who plays and the best score stay: the name box and the score file set those.
    EXPECT_STREQ(game.player_name, "Sir Bob");
    EXPECT_STREQ(game.high_score_name, "Sir Gorvil");
    EXPECT_EQ(game.high_score, 121);
}

TEST(NewGame, ResetFlagsClearsTheThreeFlagsAndNothingElse)
{
    play_a_while();
    reset_flags();
    EXPECT_EQ(stair_touch, 0);
    EXPECT_FALSE(game_over);
    EXPECT_FALSE(player_drowned);
    EXPECT_EQ(game.current_room, 30);
    EXPECT_STREQ(game.message_line1, "You Found a Lamp!");
}

}  // namespace

namespace {

// An item's letter goes where its row and column (from 1) lie in the stored grid, its last
// row and column too, and nowhere for a place beyond it.
TEST(NewGame, AnItemsLetterGoesWhereverTheStoredGridHasItsTile)
{
    struct Case {
        int col, row;
        bool placed;
    } cases[] = {{1, 1, true},
                 {ROOM_COLS, ROOM_ROWS, true},
                 {ROOM_COLS, 1, true},
                 {1, ROOM_ROWS, true},
                 {ROOM_COLS + 1, 5, false},
                 {5, ROOM_ROWS + 1, false},
                 {0, 5, false},
                 {5, 0, false}};
    const ItemRecord kept = castle.items[ITEM_LAMP];
    for (const Case& c : cases) {
        reset_game();
        castle.items[ITEM_LAMP].col = c.col;
        castle.items[ITEM_LAMP].row = c.row;
        castle.items[ITEM_LAMP].room = 2;
        init_items();
        const char letter = static_cast<char>('A' + castle.items[ITEM_LAMP].sprite);
        int found = 0;
        for (const auto& row : game.rooms[1].tiles)
            for (int col = 0; col < ROOM_COLS; ++col)
                found += row[col] == letter;
        EXPECT_EQ(found, c.placed ? 1 : 0) << c.col << "," << c.row;
        if (c.placed) {
            EXPECT_EQ(game.rooms[1].tiles[c.row - 1][c.col - 1], letter) << c.col << "," << c.row;
        }
    }
    castle.items[ITEM_LAMP] = kept;
    reset_game();
}

// The hash of the shipped castle.dat.
constexpr uint32_t SHIPPED_CASTLE_RECORD_HASH = 469766070u;

// The shipped castle's record (castle.dat as built), whose fields castlec's tests hold one by
// one to the tables the game always had: a new game on it starts from exactly those tables.
TEST(ShippedCastleRecord, ANewGameStartsFromTheTablesItCarries)
{
    reset_game();
    const std::vector<unsigned char> bytes = castle_record_bytes(castle);
    EXPECT_EQ(fnv1a(bytes.data(), bytes.size()), SHIPPED_CASTLE_RECORD_HASH);
    init_monsters();
    init_items();
    set_new_game_values();
    for (int i = 0; i < ITEM_COUNT; ++i)
        EXPECT_EQ(std::memcmp(&game.items[i], &castle.items[i], sizeof(ItemRecord)), 0) << castle.items[i].name;
    for (int i = 0; i < MONSTER_COUNT; ++i)
        EXPECT_EQ(std::memcmp(&game.monsters[i], &castle.monsters[i], sizeof(MonsterRecord)), 0)
            << castle.monsters[i].name;
    EXPECT_EQ(std::make_tuple(game.current_room, game.player_x, game.player_y), std::make_tuple(1, 384, 412));
}

}  // namespace
