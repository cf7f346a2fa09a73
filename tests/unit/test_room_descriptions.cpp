// Look Room: the rooms with a description of their own, their conditions, and the key wait.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "state/item_table.h"
#include "items/room_descriptions.h"
#include "state/game_state.h"
#include "support/headless.h"
#include "shell/main_loop.h"

namespace {

// Checks what look_room writes to the two message lines, by room, by what the player has found and
// by the search spots under him, and that look_key holds on until the key is released. The fixture
// puts the Necklace and the Large Gem in their hiding places, since those records help decide
// whether they count as found, and fills both lines with old text. Each table case then resets,
// picks its room, prepares its condition and looks.
class LookRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        game.items[ITEM_NECKLACE].room = 119;
        game.items[ITEM_LARGE_GEM].room = 118;
        std::strcpy(game.high_score_name, "Sir Gorvil");
        game.high_score = 121;
        // 300 / 32 is 9 with a rest, so a player one tile wide covers two columns and two rows.
        // The garden cases place the spot in one of those four tiles, or at column 11, just out of
        // reach.
        game.player_x = 300;  // columns 9 and 10, rows 9 and 10
        game.player_y = 300;
        // Old text in both lines shows that a description with an empty second line still clears
        // it.
        std::strcpy(game.message_line1, "old one");
        std::strcpy(game.message_line2, "old two");
    }
};

TEST_F(LookRoom, DescriptionsByRoomAndCondition)
{
    // Takes column then row, while tiles are indexed row first; rooms[32] is room 33.
    auto lookout = [](int col, int row) { game.rooms[32].tiles[row][col] = '#'; };
    struct Case {
        const char* what;
        int room;
        // Runs after SetUp and the room choice, so it can override the fixture, as the cases with
        // an item carried or dropped do.
        std::function<void()> prepare;
        const char* line1;
        const char* line2;
    } cases[] = {
        {"courtyard", 1, [] {}, "There Is Something Scratched In the Wall!", "High Score: Sir Gorvil 121"},
        {"courtyard, another best", 1,
         [] {
             std::strcpy(game.high_score_name, "Sir Al");
             game.high_score = -40;
         },
         "There Is Something Scratched In the Wall!", "High Score: Sir Al -40"},
        {"statue, necklace hidden", 19, [] {}, "You See A Statue Of The King!", "The Statue is Wearing a Necklace!"},
        {"statue, necklace found", 19, [] { game.carried = item_flag(ITEM_NECKLACE); }, "You See A Statue Of The King!",
         ""},
        {"statue, necklace dropped", 19, [] { game.items[ITEM_NECKLACE].room = 19; }, "You See A Statue Of The King!",
         ""},
        {"statue, necklace dropped elsewhere", 19, [] { game.items[ITEM_NECKLACE].room = 45; },
         "You See A Statue Of The King!", ""},
        {"garden, top left corner", 33, [&] { lookout(9, 9); }, "You Look Out Over The Garden!",
         "There Is Something in the Fountain!"},
        {"garden, bottom right corner", 33, [&] { lookout(10, 10); }, "You Look Out Over The Garden!",
         "There Is Something in the Fountain!"},
        {"garden, gem found", 33,
         [&] {
             lookout(10, 9);
             game.carried = item_flag(ITEM_LARGE_GEM);
         },
         "You Look Out Over The Garden!", ""},
        {"garden, gem dropped", 33,
         [&] {
             lookout(9, 10);
             game.items[ITEM_LARGE_GEM].room = 33;
         },
         "You Look Out Over The Garden!", ""},
        {"garden, spot beside the player", 33, [&] { lookout(11, 10); }, "You Don't See Anything Special!", ""},
        {"garden, spot in another room", 33, [] { game.rooms[0].tiles[9][9] = '#'; }, "You Don't See Anything Special!",
         ""},
        {"shelves", 58, [] {}, "The Shelves Are Empty, But There", "Somthing On That Middle Shelf"},
        {"shelves, book found", 58, [] { game.carried = item_flag(ITEM_BOOK); }, "The Shelves Are Empty, But There",
         "Somthing On That Middle Shelf"},
        {"walls", 74, [] {}, "You See Something Written On The Walls!", "\"Vexmoor Was Here!\""},
        {"table", 79, [] {}, "There Are Blood Stains", "On The Table! Yuch!"},
        {"any other room", 2, [] {}, "You Don't See Anything Special!", ""},
        {"another room on a search spot", 18, [] { game.rooms[17].tiles[9][9] = '#'; },
         "You Don't See Anything Special!", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        game.current_room = c.room;
        c.prepare();
        look_room();
        EXPECT_STREQ(game.message_line1, c.line1) << c.what;
        EXPECT_STREQ(game.message_line2, c.line2) << c.what;
    }
}

TEST_F(LookRoom, WaitsForLToBeReleased)
{
    game.current_room = 79;
    keys.hold(KEY_L, 0, 6);
    look_key();
    EXPECT_EQ(keys.now, 6);

    // A new script starts the polls at 0 with no key down, so look_key returns without waiting.
    new_key_script();
    look_key();
    EXPECT_EQ(keys.now, 0);
}

}  // namespace
