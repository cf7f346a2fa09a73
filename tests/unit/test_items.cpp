// Items: placing at a new game, searching, dropping, using, wearing and looking at them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "state/monster_table.h"
#include "items/item_commands.h"
#include "shell/item_keys.h"
#include "state/item_table.h"
#include "items/pickup_search.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "support/headless.h"
#include "shell/main_loop.h"

namespace {

// Sets the item's bit in the carried mask and raises the count, which are two separate pieces of
// state. No duplicate check is made: carrying one item twice leaves one bit but a count of 2. The
// item's own record and the room tiles are left alone, so this stands in for a pickup only as far
// as the inventory goes.
void carry(int item)
{
    game.carried |= item_flag(item);
    ++game.carried_count;
}

// Both strings are copied without a length check, so they must fit the message lines. Callers use
// recognisable text here so that a line left alone can be told from one that was overwritten or
// cleared.
void set_messages(const char* line1, const char* line2)
{
    std::strcpy(game.message_line1, line1);
    std::strcpy(game.message_line2, line2);
}

// ---- init_items ----

TEST(InitItems, VisibleItemsLandAtTheirTableRowAndColumnLessOne)
{
    reset_game();
    // Rooms are numbered from 1 but stored from 0, so the Lamp's room 17 is rooms[16].
    game.rooms[16].tiles[13][18] = 'c';  // the castle's own tile under the Lamp is replaced
    game.items[ITEM_LAMP].room = 99;     // and the records are copied afresh
    init_items();

    EXPECT_EQ(game.rooms[16].tiles[13][18], 'A');
    EXPECT_EQ(game.items[ITEM_LAMP].room, 17);
    EXPECT_STREQ(game.items[ITEM_LAMP].name, "Lamp");

    struct Case {
        char letter;
        int room, row, col;  // counted from 0
    } cases[] = {
        {'A', 17, 13, 18}, {'B', 83, 9, 11},  {'D', 24, 8, 3}, {'E', 12, 4, 10}, {'H', 22, 4, 11}, {'J', 66, 12, 9},
        {'L', 37, 12, 14}, {'M', 57, 9, 12},  {'N', 26, 7, 6}, {'O', 60, 15, 3}, {'P', 29, 9, 12}, {'Q', 65, 7, 15},
        {'R', 20, 13, 5},  {'T', 74, 13, 22}, {'U', 8, 13, 5}, {'V', 14, 4, 8},
    };
    // Only the room needs the minus one here; row and col in the cases are already indices.
    for (const Case& c : cases)
        EXPECT_EQ(game.rooms[c.room - 1].tiles[c.row][c.col], c.letter) << c.letter;

    // Those 16 letters are all there is: the six hidden items show nowhere.
    int letters = 0;
    // Counting over the whole map catches a stray letter that the case list would not notice. The
    // range 'A' to 'V' spans 22 letters, one for each of the 16 visible and 6 hidden items. The
    // column loop stops at ROOM_COLS, so it reads tiles only and not the end of the row string.
    for (const Room& room : game.rooms)
        for (const auto& row : room.tiles)
            for (int col = 0; col < ROOM_COLS; ++col)
                if (row[col] >= 'A' && row[col] <= 'V')
                    ++letters;
    EXPECT_EQ(letters, 16);
    // A hidden item's room is stored as 100 plus the room it is hidden in: 119 means hidden in
    // room 19 and 158 hidden in room 58.
    EXPECT_EQ(game.items[ITEM_NECKLACE].room, 119);
    EXPECT_EQ(game.items[ITEM_BOOK].room, 158);
}

// ---- search_here ----

class Search : public ::testing::Test {
protected:
    // Only the Necklace is hidden here, in the current room, because 119 is 100 + 19. The player's
    // box covers 32 pixels from its position, so 300 / 32 = 9 and (300 + 31) / 32 = 10 give the
    // two columns and the two rows that a search looks at.
    void SetUp() override
    {
        reset_game();
        game.current_room = 19;
        game.items[ITEM_NECKLACE].room = 119;
        game.player_x = 300;  // columns 9 and 10
        game.player_y = 300;  // rows 9 and 10
        set_messages("old one", "old two");
    }
    // The current room, 19, at its index counted from 0.
    Room& room() { return game.rooms[18]; }
};

TEST_F(Search, AnyOfTheFourCornersOnASearchSpotFindsTheHiddenItem)
{
    struct Case {
        int col, row;
        bool found;
    } cases[] = {
        {9, 9, true},    {9, 10, true}, {10, 9, true},   {10, 10, true},  // the four corners
        {11, 10, false}, {8, 9, false}, {10, 11, false}, {9, 8, false},   // just beside the box
    };
    // SetUp runs again for each case because a find leaves the Necklace carried and the '#' in
    // place, and either would spoil the next case. The second message line differs by outcome: a
    // successful find leaves it as it was, while a failed search clears it.
    for (const Case& c : cases) {
        SetUp();
        room().tiles[c.row][c.col] = '#';
        search_here();
        EXPECT_EQ((game.carried & item_flag(ITEM_NECKLACE)) != 0, c.found) << c.col << "," << c.row;
        EXPECT_STREQ(game.message_line1, c.found ? " You found a Necklace!" : "You Didn't Find Anything!");
        EXPECT_STREQ(game.message_line2, c.found ? "old two" : "");
    }
}

// The far corner is taken at x + 31. From 320 that is 351 / 32 = 10, so the spot in column 11 is
// out of reach; from 321 it is 352 / 32 = 11 and the spot is found. Adding 32 instead would make
// the first search succeed too.
TEST_F(Search, TheFarCornerIsThirtyOnePixelsOnNotThirtyTwo)
{
    room().tiles[10][11] = '#';
    game.player_x = 320;  // exactly on column 10: x + 31 is still column 10
    game.player_y = 320;
    search_here();
    EXPECT_STREQ(game.message_line1, "You Didn't Find Anything!");
    game.player_x = 321;  // one pixel on reaches column 11
    search_here();
    EXPECT_STREQ(game.message_line1, " You found a Necklace!");
}

TEST_F(Search, FindsOnceThenNothingAndKeepsTheItemsRoom)
{
    room().tiles[9][9] = '#';
    search_here();
    EXPECT_EQ(game.carried, item_flag(ITEM_NECKLACE));
    EXPECT_EQ(game.carried_count, 1);
    // Finding the item does not touch its record, which still says hidden in room 19. The carried
    // bit is therefore what keeps the next search from finding it again.
    EXPECT_EQ(game.items[ITEM_NECKLACE].room, 119);

    search_here();
    EXPECT_EQ(game.carried_count, 1);
    EXPECT_STREQ(game.message_line1, "You Didn't Find Anything!");
    EXPECT_STREQ(game.message_line2, "");
}

// A '#' tile alone yields nothing. The Necklace's 119 matches room 19 only, so the same player
// position on a search spot in room 20 ends in the failure messages.
TEST_F(Search, ASearchSpotInARoomThatHidesNothing)
{
    game.current_room = 20;
    game.rooms[19].tiles[9][9] = '#';
    search_here();
    EXPECT_EQ(game.carried, 0);
    EXPECT_STREQ(game.message_line1, "You Didn't Find Anything!");
    EXPECT_STREQ(game.message_line2, "");
}

TEST_F(Search, WithSixCarriedTheItemIsNamedButStaysHidden)
{
    room().tiles[9][9] = '#';
    // Only the count is raised and the mask stays 0, which shows that the limit is decided by
    // carried_count and not by counting bits.
    game.carried_count = 6;
    search_here();
    EXPECT_STREQ(game.message_line1, " You found a Necklace!");
    EXPECT_STREQ(game.message_line2, "But You Can't Carry Any More!");
    EXPECT_EQ(game.carried, 0);
    EXPECT_EQ(game.carried_count, 6);

    game.carried_count = 5;  // after a drop the next search takes it
    // A successful find does not write the second line, so the refusal text from the previous
    // search would otherwise still be standing there.
    set_messages("", "");
    search_here();
    EXPECT_EQ(game.carried, item_flag(ITEM_NECKLACE));
    EXPECT_EQ(game.carried_count, 6);
    EXPECT_STREQ(game.message_line2, "");
}

TEST_F(Search, TwoItemsHiddenInOneRoom)
{
    // Both the Book and the Key hidden in room 56: one search takes both, naming the last.
    game.current_room = 56;
    // 156 is 100 + 56, which puts both items in the current room whatever their own table entries
    // say.
    game.items[ITEM_BOOK].room = 156;
    game.items[ITEM_KEY].room = 156;
    game.rooms[55].tiles[9][9] = '#';
    search_here();
    EXPECT_EQ(game.carried, item_flag(ITEM_BOOK) | item_flag(ITEM_KEY));
    EXPECT_EQ(game.carried_count, 2);
    EXPECT_STREQ(game.message_line1, " You found a Key!");
    // Neither find writes the second line, so it keeps its old text even though two items were
    // taken.
    EXPECT_STREQ(game.message_line2, "old two");

    // With 5 carried the Book is taken silently and the Key is named and left.
    game.carried = 0;
    // Clearing the carried bits is enough to make both items available again, since their records
    // still read 156 and the '#' stays in the room. The Book is handled first and raises the count
    // from 5 to 6, so the Key then meets the limit. Its message overwrites the Book's, which is
    // why the Book goes unmentioned.
    game.carried_count = 5;
    set_messages("", "");
    search_here();
    EXPECT_EQ(game.carried, item_flag(ITEM_BOOK));
    EXPECT_EQ(game.carried_count, 6);
    EXPECT_STREQ(game.message_line1, " You found a Key!");
    EXPECT_STREQ(game.message_line2, "But You Can't Carry Any More!");
}

TEST_F(Search, WaitsForSpaceToBeReleased)
{
    room().tiles[9][9] = '#';
    // SPACE is down from time 0 and up at time 7, so the clock must read exactly 7 when search_key
    // returns. Without that wait one long press could start a search on every pass.
    keys.hold(KEY_SPACE, 0, 7);
    search_key();
    EXPECT_EQ(keys.now, 7);
    EXPECT_EQ(game.carried_count, 1);  // one press, one search

    // reset_game also rewinds the key script, so the clock starts from 0 again with no key held.
    reset_game();
    search_key();
    EXPECT_EQ(keys.now, 0);  // nothing held: no wait at all
}

TEST_F(Search, ADroppedFoundItemCanNoLongerBeFound)
{
    room().tiles[9][9] = '#';
    search_here();
    // The player's top left corner is in column 9, row 9, so facing up puts the item in column 9,
    // row 8. That leaves the '#' at row 9 where it was.
    game.player_dir = DIR_UP;
    drop_item(ITEM_NECKLACE);
    // The drop replaces 119 with the plain room number 19. The search spot is still under the
    // player, but no record equals 100 + 19 any more, so the next search fails.
    EXPECT_EQ(game.items[ITEM_NECKLACE].room, 19);
    EXPECT_EQ(room().tiles[8][9], 'K');
    search_here();
    EXPECT_EQ(game.carried, 0);
    EXPECT_STREQ(game.message_line1, "You Didn't Find Anything!");
}

// ---- drop_item ----

class Drop : public ::testing::Test {
protected:
    // Two items are carried so that a drop can be seen to clear one bit and leave the other. At
    // (40, 64) the box covers columns 1 and 2, since 40 / 32 = 1 and 71 / 32 = 2, but only row 2,
    // since 64 / 32 and 95 / 32 are both 2.
    void SetUp() override
    {
        reset_game();
        game.current_room = 5;
        open_room(5);
        game.player_x = 40;
        game.player_y = 64;
        carry(ITEM_CROWN);
        carry(ITEM_RUBY);
        set_messages("one", "two");
    }
    Room& room() { return game.rooms[4]; }
};

// Up and left measure from the top left corner, right and down from the bottom right one. At x 736
// facing right, (736 + 31) / 32 = 23 and one further is column 24, the last stored. At y 544
// facing down, (544 + 31) / 32 = 17 and one further is row 18, the last row. A col of -1 in a case
// marks a drop that must be refused, not a target tile.
TEST_F(Drop, TheTargetTileFollowsTheFacingFromItsReferenceCorner)
{
    struct Case {
        int dir, x, y, col, row;
    } cases[] = {
        {DIR_UP, 40, 64, 1, 1},                                      // top left (1, 2), one up
        {DIR_RIGHT, 40, 64, 3, 2},                                   // bottom right (2, 2), one right
        {DIR_DOWN, 40, 64, 2, 3},                                    // bottom right (2, 2), one down
        {DIR_LEFT, 40, 64, 0, 2},                                    // top left (1, 2), one left
        {DIR_RIGHT, 736, 100, 24, 4},                                // column 24 is stored, so an item can go there
        {DIR_DOWN, 100, 544, 4, 18},                                 // and so is row 18
        {DIR_LEFT, -20, 64, -1, -1},                                 // -20 / 32 is column 0: the target is off the grid
        {DIR_UP, 40, -20, -1, -1},    {DIR_RIGHT, 760, 64, -1, -1},  // (760 + 31) / 32 = 24: column 25 is outside
        {DIR_DOWN, 40, 570, -1, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        game.player_dir = c.dir;
        game.player_x = c.x;
        game.player_y = c.y;
        // A full copy of the room, so that a refused drop is shown to change no tile anywhere and
        // not just at the expected target.
        const Room before = room();
        drop_item(ITEM_CROWN);
        if (c.col < 0) {
            EXPECT_EQ(std::memcmp(&before, &room(), sizeof before), 0) << "dir " << c.dir;
            EXPECT_EQ(game.carried_count, 2);
            EXPECT_TRUE(game.carried & item_flag(ITEM_CROWN));
            continue;
        }
        // A successful drop updates four things together: the tile letter, the item's own column,
        // row and room, the carried bit and the count. The message lines are not among them.
        EXPECT_EQ(room().tiles[c.row][c.col], 'V') << "dir " << c.dir;
        EXPECT_EQ(game.items[ITEM_CROWN].col, c.col);
        EXPECT_EQ(game.items[ITEM_CROWN].row, c.row);
        EXPECT_EQ(game.items[ITEM_CROWN].room, 5);
        EXPECT_EQ(game.carried, item_flag(ITEM_RUBY));
        EXPECT_EQ(game.carried_count, 1);
        EXPECT_STREQ(game.message_line1, "one");
        EXPECT_STREQ(game.message_line2, "two");
    }
}

// drop_target only computes a position and does no range check, so it can return -1 or 25. For
// (705, 272) facing right, (705 + 31) / 32 = 23 gives column 24 and (272 + 31) / 32 = 9 gives the
// row; at x 704 the sum is 735, still column 22, so the target is 23. Division rounds towards
// zero, so -31 / 32 is 0 and one step left is -1.
TEST(DropTarget, NamesTheTileBeyondTheReferenceCornerWithoutTouchingTheGame)
{
    struct Case {
        int dir, x, y, col, row;
    } cases[] = {
        {DIR_UP, 40, 64, 1, 1},       {DIR_RIGHT, 40, 64, 3, 2},    {DIR_DOWN, 40, 64, 2, 3},
        {DIR_LEFT, 40, 64, 0, 2},     {DIR_RIGHT, 705, 272, 24, 9},  // the box ends in column 23 from x 705 on
        {DIR_RIGHT, 704, 272, 23, 9}, {DIR_DOWN, 100, 513, 4, 18},   // and in row 17 from y 513 on
        {DIR_LEFT, -31, 64, -1, 2},                                  // pixels -1..-31 lie in column 0
        {DIR_UP, 40, -31, 1, -1},     {DIR_RIGHT, 768, 64, 25, 2},   // beyond the stored grid: the caller refuses it
    };
    reset_game();
    static GameState before;
    // memcpy takes padding bytes along with the fields, so the byte comparison at the end cannot
    // fail on padding alone.
    std::memcpy(&before, &game, sizeof game);
    for (const Case& c : cases) {
        const TileSpot t = drop_target(c.x, c.y, c.dir);
        EXPECT_EQ(t.col, c.col) << "dir " << c.dir << " at " << c.x << "," << c.y;
        EXPECT_EQ(t.row, c.row) << "dir " << c.dir << " at " << c.x << "," << c.y;
    }
    EXPECT_EQ(std::memcmp(&before, &game, sizeof before), 0);
}

// A refused drop is silent: the item stays carried, its record keeps the room 0 that reset_game
// left, and the messages stand. Even a search spot or another item's letter counts as occupied, so
// a drop cannot overwrite either.
TEST_F(Drop, OnlyABlankTileTakesTheItem)
{
    for (char occupied : {'#', '*', 'c', 'f', 'm', 'A'}) {
        SetUp();
        game.player_dir = DIR_UP;
        room().tiles[1][1] = occupied;
        drop_item(ITEM_CROWN);
        EXPECT_EQ(room().tiles[1][1], occupied);
        EXPECT_EQ(game.carried_count, 2) << occupied;
        EXPECT_TRUE(game.carried & item_flag(ITEM_CROWN));
        EXPECT_EQ(game.items[ITEM_CROWN].room, 0);
        EXPECT_STREQ(game.message_line1, "one");
    }
}

TEST_F(Drop, TheLetterComesFromTheSpriteAndTheWornBitIsCleared)
{
    carry(ITEM_NECKLACE);
    // The Helmet is marked worn without being carried, since the two masks are independent. It is
    // there to show that the drop clears the Necklace's bit alone.
    game.worn = item_flag(ITEM_NECKLACE) | item_flag(ITEM_HELMET);
    game.player_dir = DIR_UP;
    drop_item(ITEM_NECKLACE);
    // The letter is 'A' plus the item's number: the Necklace has bit 10 (0x400), which gives 'K'.
    EXPECT_EQ(room().tiles[1][1], 'K');
    EXPECT_EQ(game.worn, item_flag(ITEM_HELMET));

    // Picking it up again does not wear it again.
    EXPECT_TRUE(pick_up_item('K', 1, 1));
    EXPECT_TRUE(game.carried & item_flag(ITEM_NECKLACE));
    EXPECT_EQ(game.worn, item_flag(ITEM_HELMET));
    EXPECT_EQ(room().tiles[1][1], ' ');
}

// ---- use_item ----

class Use : public ::testing::Test {
protected:
    // The monsters' rooms are taken from monster_table by hand: the Vampire in 28 and the fairies
    // in 52 and 54. The states set here let the later tests tell an item that changes a monster's
    // state from one that only moves it.
    void SetUp() override
    {
        reset_game();
        for (int i : {ITEM_WINE_FLASK, ITEM_SCEPTER, ITEM_HOLY_CROSS, ITEM_HARP, ITEM_MAGIC_WAND, ITEM_CROWN})
            carry(i);
        for (int m : {MONSTER_VAMPIRE, MONSTER_FAIRY_A, MONSTER_FAIRY_B})
            game.monsters[m].room = monster_table[m].room;
        game.monsters[MONSTER_VAMPIRE].state = MONSTER_ACTIVE;
        game.monsters[MONSTER_FAIRY_A].state = MONSTER_ACTIVE;
        set_messages("old one", "old two");
    }
};

TEST_F(Use, MessagesByItemAndRoom)
{
    struct Case {
        int item, room;
        const char* line1;
        const char* line2;
    } cases[] = {
        {ITEM_WINE_FLASK, 40, "After You Drink The Water From", "The Flask, You Feel Much Better!"},
        {ITEM_SCEPTER, 1, "As You Wave The Scepter, The Gate", "And Vanishes In A Puff Of Smoke!"},
        {ITEM_SCEPTER, 2, "As You Wave The Scepter,", "Nothing Happens!"},
        {ITEM_HOLY_CROSS, 28, "The Vampire Sees The Holy Cross", "And Disappears In A Puff Of Smoke!"},
        {ITEM_HOLY_CROSS, 1, "Don't You Feel Silly Waving", "That Thing Around!"},
        {ITEM_HARP, 52, "The Harp Makes\tBeautiful Music!", "The Fairy Likes The Music And Leaves!"},
        {ITEM_HARP, 54, "The Harp Makes\tBeautiful Music!", "The Fairy Likes The Music And Leaves!"},
        {ITEM_HARP, 53, "The Harp Makes\tBeautiful Music!", ""},
        {ITEM_MAGIC_WAND, 77, "As You Wave The Magic Wand,", "A Door Opens In A Puff Of Smoke!"},
        {ITEM_MAGIC_WAND, 67, "As You Wave The Magic Wand,", "A Door Opens In A Puff Of Smoke!"},
        {ITEM_MAGIC_WAND, 1, "As You Wave The Magic Wand,", "Nothing Happens!"},
        {ITEM_CROWN, 1, "Don't You Feel Silly Waving", "That Thing Around!"},
        {ITEM_LAMP, 68, "Don't You Feel Silly Waving", "That Thing Around!"},
    };
    // SetUp per case undoes what the previous one did; otherwise the fairies sent away in the room
    // 52 case would still be gone in the room 54 case. The Lamp is not among the items SetUp
    // carries, so its case also shows that use_item does not depend on the item being carried.
    for (const Case& c : cases) {
        SetUp();
        game.current_room = c.room;
        const int32_t carried = game.carried;
        use_item(c.item);
        EXPECT_STREQ(game.message_line1, c.line1) << "item " << c.item << " room " << c.room;
        EXPECT_STREQ(game.message_line2, c.line2) << "item " << c.item << " room " << c.room;
        EXPECT_EQ(game.carried, carried);  // nothing is used up
    }
}

// Health is assigned and not added to: 1 rises to 200, but 950 falls to 200.
TEST_F(Use, WineFlaskSetsHealthToExactly200EveryTime)
{
    for (int health : {1, 199, 200, 950}) {
        game.health = health;
        use_item(ITEM_WINE_FLASK);
        EXPECT_EQ(game.health, 200);
    }
}

TEST_F(Use, TheScepterOpensTheGateOnlyInRoom1)
{
    game.current_room = 2;
    GameState before = game;
    use_item(ITEM_SCEPTER);
    EXPECT_EQ(std::memcmp(before.rooms, game.rooms, sizeof game.rooms), 0);

    game.current_room = 1;
    // The gate is put back across the row first, so that the opening can be seen. The expected row
    // has a gap of four blanks in columns 10 to 13.
    set_row(1, 17, "cccccfffffffffffffccccccc");
    use_item(ITEM_SCEPTER);
    EXPECT_STREQ(game.rooms[0].tiles[17], "cccccccccc    cccccccccc*");
    before = game;
    use_item(ITEM_SCEPTER);  // again: the same row, the same messages
    EXPECT_EQ(std::memcmp(before.rooms, game.rooms, sizeof game.rooms), 0);
    EXPECT_STREQ(game.message_line1, "As You Wave The Scepter, The Gate");
}

TEST_F(Use, TheMagicWandRewritesRowsOfRooms77And67)
{
    // 1 + 22 + 2 characters make a full row of 25. It is the expected content of the rows next to
    // the rewritten ones, and being a std::string it is compared by content under EXPECT_EQ.
    const std::string open_row = "c" + std::string(22, ' ') + "cc";
    game.current_room = 77;
    use_item(ITEM_MAGIC_WAND);
    EXPECT_STREQ(game.rooms[76].tiles[17], "***cccccccc  cccccccccc**");
    EXPECT_EQ(game.rooms[76].tiles[16], open_row);  // the row above stays

    game.current_room = 67;
    use_item(ITEM_MAGIC_WAND);
    const Room& r = game.rooms[66];
    // Rows 7 to 10 are replaced as a block; checking rows 6 and 11 as well catches a write that
    // starts or ends one row off.
    EXPECT_EQ(r.tiles[6], open_row);
    EXPECT_STREQ(r.tiles[7], "cccccc            dcccccc");
    EXPECT_STREQ(r.tiles[8], "                         ");
    EXPECT_STREQ(r.tiles[9], "                         ");
    EXPECT_STREQ(r.tiles[10], "cccccc            dcccccc");
    EXPECT_EQ(r.tiles[11], open_row);

    GameState before = game;
    game.current_room = 20;
    use_item(ITEM_MAGIC_WAND);
    EXPECT_EQ(std::memcmp(before.rooms, game.rooms, sizeof game.rooms), 0);
}

// Room -1 takes the Vampire off the map while its state stays active, unlike the harp, which also
// marks the fairies dead. Code that looks at the state alone would still take the Vampire for
// active.
TEST_F(Use, TheHolyCrossSendsOnlyTheVampireAwayAndLeavesItsState)
{
    game.current_room = 28;
    use_item(ITEM_HOLY_CROSS);
    EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].room, -1);
    EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].state, MONSTER_ACTIVE);
    EXPECT_EQ(game.monsters[MONSTER_FAIRY_A].room, 52);

    // The Vampire must be put back before the second half, which shows that the cross has no
    // effect on it from another room.
    SetUp();
    game.current_room = 52;
    use_item(ITEM_HOLY_CROSS);
    EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].room, 28);
}

// Playing in either fairy's room removes both, so one use is enough for rooms 52 and 54. From room
// 28 the harp changes no monster, not even the Vampire standing there.
TEST_F(Use, TheHarpSendsBothFairiesAway)
{
    for (int room : {52, 54}) {
        SetUp();
        game.current_room = room;
        use_item(ITEM_HARP);
        for (int f : {MONSTER_FAIRY_A, MONSTER_FAIRY_B}) {
            EXPECT_EQ(game.monsters[f].room, -1) << "room " << room;
            EXPECT_EQ(game.monsters[f].state, MONSTER_DEAD) << "room " << room;
        }
        EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].room, 28);
    }
    SetUp();
    game.current_room = 28;
    use_item(ITEM_HARP);
    EXPECT_EQ(game.monsters[MONSTER_FAIRY_A].room, 52);
    EXPECT_EQ(game.monsters[MONSTER_FAIRY_A].state, MONSTER_ACTIVE);
    EXPECT_EQ(game.monsters[MONSTER_FAIRY_B].room, 54);
}

// ---- wear_item, cmd_wear ----

TEST(Wear, ThreeItemsCanBeWornTheRestLookSilly)
{
    // The worn values are the items' own bits written out as numbers, so a change in item
    // numbering shows up here. Zero means that no bit is added.
    struct Case {
        int item;
        int32_t worn;
        const char* line1;
        const char* line2;
    } cases[] = {
        {ITEM_NECKLACE, 0x400, "For Some Reason, You Feel", "Safe Wearing The Necklace!"},
        {ITEM_EYE_GLASSES, 0x40, "You Put On the Eye Glasses", "And You Can See Better!"},
        {ITEM_HELMET, 0x80, "You Are Now Wearing", "The Helmet!"},
        {ITEM_SWORD, 0, "You Would Look Silly Wearing It!", ""},
        {ITEM_CROWN, 0, "You Would Look Silly Wearing It!", ""},
    };
    for (const Case& c : cases) {
        reset_game();
        carry(c.item);
        // This is bit 24, above the item bits 0 to 21, so no item can set it. It would vanish if
        // wear_item assigned the mask instead of adding to it.
        game.worn = 0x1000000;  // a bit already set stays set
        set_messages("x", "y");
        wear_item(c.item);
        EXPECT_EQ(game.worn, 0x1000000 | c.worn) << c.item;
        EXPECT_STREQ(game.message_line1, c.line1);
        EXPECT_STREQ(game.message_line2, c.line2);
    }
}

TEST(Wear, TheSecondWearOfTheHelmetIsAlreadyWorn)
{
    reset_game();
    carry(ITEM_HELMET);
    // ENTER goes down at 1 and not at 0 because the chooser gives up at once when a closing key is
    // already held on entry.
    keys.hold(KEY_ENTER, 1, 3);
    cmd_wear();
    EXPECT_EQ(game.worn, item_flag(ITEM_HELMET));
    EXPECT_STREQ(game.message_line1, "You Are Now Wearing");

    // new_key_script restarts the keys but keeps the game, so the Helmet is still worn for the
    // second try; reset_game would lose that.
    new_key_script();  // ENTER let go, then pressed again
    keys.hold(KEY_ENTER, 1, 3);
    cmd_wear();
    EXPECT_EQ(game.worn, item_flag(ITEM_HELMET));
    EXPECT_STREQ(game.message_line1, "You Are Allready Wearing It!");
    EXPECT_STREQ(game.message_line2, "");
}

TEST(ItemCommands, ACancelledChoiceChangesNothing)
{
    reset_game();
    carry(ITEM_HELMET);
    carry(ITEM_WINE_FLASK);
    game.current_room = 5;
    open_room(5);
    // A health other than 200 and messages of its own make an accidental use of the flask visible.
    game.health = 20;
    set_messages("kept one", "kept two");
    for (BoxResult (*command)() : {cmd_drop, cmd_use, cmd_look_item, cmd_wear}) {
        // The four commands share one running key script, so each ESC press is placed relative to
        // the current time. The chooser waits for ESC's release, so the next command starts with
        // the key up and is not closed on entry.
        keys.hold(KEY_ESC, keys.now + 1, keys.now + 3);
        const Room before = game.rooms[4];
        EXPECT_EQ(command(), BoxResult::CANCELLED);
        EXPECT_STREQ(game.message_line1, "kept one");
        EXPECT_STREQ(game.message_line2, "kept two");
        EXPECT_EQ(game.carried_count, 2);
        EXPECT_EQ(game.worn, 0);
        EXPECT_EQ(game.health, 20);
        EXPECT_EQ(std::memcmp(&before, &game.rooms[4], sizeof before), 0);
    }
}

TEST(ItemCommands, EachCommandActsOnTheChosenItem)
{
    reset_game();
    game.current_room = 5;
    open_room(5);
    carry(ITEM_HELMET);
    carry(ITEM_WINE_FLASK);
    game.health = 20;
    game.player_dir = DIR_UP;
    game.player_x = 320;
    game.player_y = 320;

    // DOWN once, then ENTER: the second carried item, the Wine Flask.
    keys.hold(KEY_DOWN, 1, 2);
    // The gap before ENTER matters: the choice is the line of the last box shown, so pressing
    // ENTER at 2, together with DOWN's release, would still pick the Helmet.
    keys.hold(KEY_ENTER, 4, 5);
    EXPECT_EQ(cmd_use(), BoxResult::CHOSEN);
    EXPECT_EQ(game.health, 200);

    // Each chooser starts on the first line again, so ENTER without DOWN now picks the Helmet.
    new_key_script();
    keys.hold(KEY_ENTER, 1);
    cmd_look_item();
    EXPECT_STREQ(game.message_line1, "A Solid Looking Helmet!");

    new_key_script();
    keys.hold(KEY_SPACE, 1);
    cmd_drop();
    // 320 / 32 = 10 puts the player's top left corner in column 10, row 10; facing up, the Helmet
    // lands one row higher, at row 9.
    EXPECT_EQ(game.rooms[4].tiles[9][10], 'H');
    EXPECT_EQ(game.carried, item_flag(ITEM_WINE_FLASK));
}

// ---- describe_item ----

TEST(Describe, TheBookIsReadableOnlyWithTheEyeGlassesWorn)
{
    reset_game();
    carry(ITEM_BOOK);
    carry(ITEM_EYE_GLASSES);
    // The glasses are carried but not worn at this point, and carrying them is not enough:
    // describe_item looks at the worn mask.
    describe_item(ITEM_BOOK);
    EXPECT_STREQ(game.message_line1, "The Words Are Too Blurry");
    EXPECT_STREQ(game.message_line2, "To Read");

    game.worn = item_flag(ITEM_EYE_GLASSES);
    describe_item(ITEM_BOOK);
    EXPECT_STREQ(game.message_line1, "Book Title: \"The Gate\"");
    EXPECT_STREQ(game.message_line2, "   --Wave Scepter--   ");

    // Other worn items do not help.
    game.worn = item_flag(ITEM_HELMET) | item_flag(ITEM_NECKLACE);
    describe_item(ITEM_BOOK);
    EXPECT_STREQ(game.message_line1, "The Words Are Too Blurry");
}

TEST(Describe, BothLinesAreWrittenEvenWhenTheSecondIsEmpty)
{
    struct Case {
        int item;
        const char* line1;
        const char* line2;
    } cases[] = {
        {ITEM_LAMP, "The Lamp Is Magically Lit", ""},
        {ITEM_NECKLACE, "There Is An Inscription On The Back!", "\"Protection From Traps!\""},
        {ITEM_EYE_GLASSES, "A Pair of Bifocals!", ""},
        {ITEM_HOURGLASS, "A Gold HourGlass With", "Diamond Sand!"},
        {ITEM_CROWN, "It Is Made Out Of Gold", "With Rubys Attached!"},
    };
    // The items are not carried here, so describe_item answers for whatever item it is given. The
    // "y" in the second line exposes a description that leaves the old text standing instead of
    // writing an empty line.
    for (const Case& c : cases) {
        reset_game();
        set_messages("x", "y");
        describe_item(c.item);
        EXPECT_STREQ(game.message_line1, c.line1);
        EXPECT_STREQ(game.message_line2, c.line2);
    }
}

}  // namespace
