// The checks that a resource file holds every object the game draws, and a tile for every map
// character of the loaded castle.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "display/resources.h"
#include "items/pickup_search.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "support/headless.h"

namespace {

// A shallow copy of the fixture file: the pictures stay the fixture's, so nothing here is freed
// except what a test makes itself.
std::vector<DATAFILE> fixture_copy()
{
    std::vector<DATAFILE> copy;
    for (const DATAFILE* d = game.datafile;; ++d) {
        copy.push_back(*d);
        if (d->type == DAT_END)
            return copy;
    }
}

// Ends the copy after object n: objects n and up are missing.
void truncate_at(std::vector<DATAFILE>& copy, int n)
{
    copy.resize(n + 1);
    copy[n] = DATAFILE{};
    copy[n].type = DAT_END;
}

// Whether the message names "<word> <number>" (the word in lower case) as whole words, in
// whatever case the message has it.
::testing::AssertionResult names(const std::string& message, const std::string& word, int number)
{
    std::string lower;
    for (char c : message)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string wanted = word + " " + std::to_string(number);
    const auto word_char = [&](size_t i) {
        return i < lower.size() && std::isalnum(static_cast<unsigned char>(lower[i]));
    };
    for (size_t at = lower.find(wanted); at != std::string::npos; at = lower.find(wanted, at + 1)) {
        if ((at == 0 || !word_char(at - 1)) && !word_char(at + wanted.size()))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << message << "\" does not name " << word << " " << number;
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game();
        init_items();
    }
    void TearDown() override
    {
        for (BITMAP* b : made)
            destroy_bitmap(b);
    }
    BITMAP* bitmap(int w, int h)
    {
        made.push_back(create_bitmap(w, h));
        return made.back();
    }
    std::vector<BITMAP*> made;
};

TEST_F(Resources, TheFixtureFilePassesBothChecks)
{
    // Every kind of tile: floor, search spot, ground, item letters, walls, doors, stairs, water.
    set_row(5, 3, "c#*AVfmntdcabz          c");
    EXPECT_EQ(check_resources(game.datafile), "");
    EXPECT_EQ(check_castle_tiles(game.datafile), "");
}

TEST_F(Resources, EachFaultOfTheFileIsReportedByObject)
{
    std::vector<DATAFILE> copy;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int object;
    } cases[] = {
        {"file ends before a monster frame", [&] { truncate_at(copy, 50); }, 50},
        {"file ends before the font", [&] { truncate_at(copy, 89); }, 89},
        {"file ends before the star tile", [&] { truncate_at(copy, 0); }, 0},
        {"an icon that is no bitmap", [&] { copy[10].type = DAT_DATA; }, 10},
        {"a monster frame that is no bitmap", [&] { copy[88].type = DAT_FONT; }, 88},
        {"a floor tile too narrow", [&] { copy[2].dat = bitmap(16, 32); }, 2},
        {"a star tile too tall", [&] { copy[0].dat = bitmap(32, 33); }, 0},
        {"a player sheet of one frame", [&] { copy[1].dat = bitmap(32, 32); }, 1},
        {"a monster portrait too small", [&] { copy[29].dat = bitmap(31, 31); }, 29},
        {"object 89 a bitmap",
         [&] {
             copy[89].type = DAT_BITMAP;
             copy[89].dat = copy[2].dat;
         },
         89},
    };
    for (const Case& c : cases) {
        copy = fixture_copy();
        c.spoil();
        const std::string why = check_resources(copy.data());
        EXPECT_TRUE(names(why, "object", c.object)) << c.what;
    }
}

TEST_F(Resources, ATileCharacterWithoutAPictureIsReportedByPlace)
{
    struct Case {
        char c;
        int room, row, col;
        int file_end;  // objects from here on are missing
    } cases[] = {
        {'{', 7, 3, 4, -1},       // object 116, beyond the file
        {'`', 12, 0, 0, -1},      // object 89: the font, not a picture
        {'m', 84, 18, 24, 100},   // a stored corner that is never drawn still counts
        {'\x01', 1, 17, 23, -1},  // a code below the alphabet's offset
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<DATAFILE> copy = fixture_copy();
        if (c.file_end >= 0)
            truncate_at(copy, c.file_end);
        game.rooms[c.room - 1].tiles[c.row][c.col] = c.c;
        const std::string why = check_castle_tiles(copy.data());
        EXPECT_TRUE(names(why, "room", c.room)) << int(c.c);
        EXPECT_TRUE(names(why, "row", c.row)) << int(c.c);
        EXPECT_TRUE(names(why, "column", c.col)) << int(c.c);
    }
}

TEST_F(Resources, AShortFileStillServesACastleThatUsesOnlyItsTiles)
{
    // Walls ('c', object 92) and floor only, and the 'd' (object 93) that the Magic Wand's
    // rows write: a file ending after object 93 is enough.
    std::vector<DATAFILE> copy = fixture_copy();
    truncate_at(copy, 94);
    EXPECT_EQ(check_castle_tiles(copy.data()), "");
    game.rooms[40].tiles[9][9] = 'e';  // object 94
    EXPECT_TRUE(names(check_castle_tiles(copy.data()), "room", 41));
}

TEST_F(Resources, ACharacterThatPlayWritesNeedsAPictureThoughNoRoomHoldsIt)
{
    // No room of this castle holds a 'd', but the Magic Wand's rows write one.
    std::vector<DATAFILE> copy = fixture_copy();
    truncate_at(copy, 93);
    EXPECT_NE(check_castle_tiles(copy.data()).find("0x64"), std::string::npos);
}

}  // namespace
