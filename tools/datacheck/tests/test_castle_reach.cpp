// The castle walk: a small castle with a lost drop, a search spot out of reach and items
// nowhere is refused tile by tile; the shipped castle passes and the game is left untouched.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "castle_reach.h"
#include "state/game_state.h"
#include "world/castle_file.h"

namespace {

class CastleReach : public ::testing::Test {
protected:
    // The places and tables of the shipped castle, which the small castles keep.
    static void SetUpTestSuite()
    {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        ASSERT_EQ(load_whole_castle(CASTLE_FILE), "");
    }
};

void set_rect(int room, int row0, int col0, int row1, int col1, char t)
{
    for (int r = row0; r <= row1; ++r)
        for (int c = col0; c <= col1; ++c)
            game.rooms[room - 1].tiles[r][c] = t;
}

// Room 1: a walled yard round the start with a doorway east, rows 7-9, to room 2, whose
// column 24 is `east_edge`. Room 2: a yard west of a walled-in search spot. All else wall.
void small_castle(char east_edge)
{
    std::memset(&game, 0, sizeof game);
    for (int n = 1; n <= ROOM_COUNT; ++n)
        set_rect(n, 0, 0, ROOM_ROWS - 1, ROOM_COLS - 1, 'c');
    set_rect(1, 1, 1, 16, 22, ' ');
    set_rect(1, 7, 23, 9, 23, ' ');
    set_rect(1, 7, 24, 9, 24, east_edge);
    game.rooms[0].exits[EXIT_RIGHT] = 2;
    set_rect(2, 7, 0, 9, 10, ' ');
    game.rooms[1].tiles[3][20] = '#';
    game.rooms[1].exits[EXIT_LEFT] = 1;
}

bool has_fault(const ReachReport& report, const std::string& start, const std::string& part)
{
    for (const std::string& f : report.faults)
        if (f.compare(0, start.size(), start) == 0 && f.find(part) != std::string::npos)
            return true;
    return false;
}

std::string listing(const ReachReport& report)
{
    std::string out;
    for (const std::string& f : report.faults)
        out += f + "\n";
    return out;
}

TEST_F(CastleReach, ABlankInTheHiddenColumnOfADoorwayLosesWhatIsDroppedThere)
{
    small_castle(' ');
    const ReachReport report = check_castle_reach();
    for (int row : {8, 9})
        EXPECT_TRUE(has_fault(report, "room 1 row " + std::to_string(row) + " column 24: a drop from",
                              "facing right lands here, and the knight can never walk into it again"))
            << listing(report);
    EXPECT_GE(report.rooms, 2);
}

TEST_F(CastleReach, ADoorwayClosedToDropsInTheHiddenColumnLosesNothing)
{
    small_castle('*');
    const ReachReport report = check_castle_reach();
    for (const std::string& f : report.faults)
        EXPECT_EQ(f.find("never walk into it"), std::string::npos) << f;
    EXPECT_GT(report.drop_tiles, 300);  // the open yards take drops and give them back
}

TEST_F(CastleReach, SearchSpotsAndItemsOutOfReachAreNamed)
{
    small_castle('*');
    const ReachReport report = check_castle_reach();
    EXPECT_TRUE(has_fault(report, "room 2 row 3 column 20: ", "a search spot the knight can never stand on"))
        << listing(report);
    EXPECT_TRUE(has_fault(report, "room 17 row 13 column 18: ", "the Lamp can never be reached"));
    EXPECT_TRUE(has_fault(report, "room 1: ", "never reaches room 84"));
    EXPECT_FALSE(report.escaped);
}

TEST_F(CastleReach, ARoomOfGrassAloneTakesNoDropAndIsNamed)
{
    small_castle('*');
    EXPECT_FALSE(has_fault(check_castle_reach(), "room 2: ", "no blank floor"));
    set_rect(2, 7, 0, 9, 10, '*');
    const ReachReport report = check_castle_reach();
    EXPECT_TRUE(has_fault(report, "room 2: ", "no blank floor ' ' anywhere the knight can drop an item"))
        << listing(report);
    EXPECT_FALSE(has_fault(report, "room 1: ", "no blank floor"));
}

TEST_F(CastleReach, LeavesTheGameAsItFoundIt)
{
    small_castle(' ');
    game.player_x = 11;
    game.current_room = 5;
    static GameState before;
    std::memcpy(&before, &game, sizeof game);
    check_castle_reach();
    EXPECT_EQ(std::memcmp(&before, &game, sizeof game), 0);
}

TEST_F(CastleReach, TheShippedCastleLosesNothingAndHidesNothing)
{
    std::memset(&game, 0, sizeof game);
    ASSERT_EQ(load_whole_castle(CASTLE_FILE), "");
    const ReachReport report = check_castle_reach();
    EXPECT_TRUE(report.faults.empty()) << listing(report);
    EXPECT_TRUE(report.escaped);
    EXPECT_EQ(report.rooms, 83);  // every room but the way out, which ends the game
    EXPECT_EQ(report.items, 16);  // every item that lies in view at a new game
}

}  // namespace
