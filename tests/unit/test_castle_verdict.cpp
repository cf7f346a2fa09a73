// A castle's kept verdict: what the tool writes reads back as it was, and a file that is not
// one it writes (cut short, grown, a score past the best, a cause missing, a folder, a FIFO)
// reads as not proved, so the game asks rather than trusts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "persist/castle_verdict.h"
#include "support/headless.h"

namespace {

// Checks that a verdict survives the trip through its one-line text file, and that whatever the
// writer would not produce reads as unproved. The round trip test goes through the writer and the
// reader, while this helper puts raw bytes in a file so that malformed content reaches the reader
// directly. It replaces earlier content under the same name, and the temporary stream closes at
// the end of its statement, so the file is complete before the path is returned. The line shown
// for a verdict is checked for all three kinds.
std::string written(const std::string& name, const std::string& bytes)
{
    const std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

TEST(CastleVerdict, NamedByTheIdentity)
{
    // The identity is written as eight lowercase hex digits, with the leading zero kept.
    EXPECT_EQ(castle_verdict_name(0x0c0d333cu), "verdict-0c0d333c.txt");
    EXPECT_EQ(castle_verdict_name(0xffffffffu), "verdict-ffffffff.txt");
    EXPECT_NE(castle_verdict_name(1), castle_verdict_name(2));
}

TEST(CastleVerdict, WrittenVerdictsReadBack)
{
    // All the writes in this test go to one path, so each also has to replace what the one before
    // left there.
    const std::string path = temp_path("verdict_round.txt");
    CastleVerdict proved;
    proved.kind = CastleVerdict::PROVED;
    proved.score = 1281;
    proved.best_score = 1525;
    ASSERT_TRUE(write_castle_verdict(path.c_str(), proved));
    CastleVerdict back = read_castle_verdict(path.c_str());
    EXPECT_EQ(back.kind, CastleVerdict::PROVED);
    EXPECT_EQ(back.score, 1281);
    EXPECT_EQ(back.best_score, 1525);
    EXPECT_EQ(castle_verdict_line(back), "Proved Winnable: Score 1281 Of 1525 Reachable");

    CastleVerdict lost;
    lost.kind = CastleVerdict::NOT_WINNABLE;
    // The file holds a single line, so the line break inside the cause comes back as a space.
    lost.cause = "8_dungeon.txt:177: room 83 cannot be reached\nfrom room 1";
    ASSERT_TRUE(write_castle_verdict(path.c_str(), lost));  // replaces the proved one whole
    back = read_castle_verdict(path.c_str());
    EXPECT_EQ(back.kind, CastleVerdict::NOT_WINNABLE);
    EXPECT_EQ(back.cause, "8_dungeon.txt:177: room 83 cannot be reached from room 1");
    EXPECT_EQ(castle_verdict_line(back), "Not Winnable: 8_dungeon.txt:177: room 83 cannot be reached from room 1");

    lost.cause = std::string(2000, 'x');  // a cause too long for the file is cut, not lost
    ASSERT_TRUE(write_castle_verdict(path.c_str(), lost));
    // Only the kind is checked, as the length of the cut cause is not fixed here. It still has to
    // fit what the reader takes, or the verdict would come back as unproved.
    EXPECT_EQ(read_castle_verdict(path.c_str()).kind, CastleVerdict::NOT_WINNABLE);
    // A default verdict is unproved, and the writer answers false for it.
    EXPECT_FALSE(write_castle_verdict(path.c_str(), CastleVerdict()));  // nothing to keep
    std::remove(path.c_str());
}

TEST(CastleVerdict, AnythingElseIsNotProved)
{
    // Most rows differ in one detail from "proved 1281 1525" with its line end, which reads back
    // as proved. 1526 against 1525 is the smallest score past the best.
    const struct {
        const char* bytes;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"proved 1281 1525", "cut before its end of line"},
        {"proved 1281 1525\nproved 1 1\n", "a second line"},
        {"proved 1526 1525\n", "a score past the best reachable"},
        {"proved 1281\n", "no best score"},
        {"proved -1 1525\n", "a negative score"},
        {"proved 1281 1525 \n", "a space after"},
        {"proved 12a1 1525\n", "not a number"},
        {"proved 99999999 99999999\n", "a number too long"},
        {"Proved 1281 1525\n", "another word"},
        {"not winnable: \n", "no cause"},
        {"not winnable\n", "no colon"},
        {"winnable: escape with 13 of 13 treasures\n", "the tool's first line, not a verdict file"},
    };
    for (const auto& c : cases) {
        const std::string path = written("verdict_case.txt", c.bytes);
        EXPECT_EQ(read_castle_verdict(path.c_str()).kind, CastleVerdict::UNPROVED) << c.why;
    }
    // The form is right, but at 14 + 600 + 1 = 615 bytes the file is too long, so it is refused
    // for its length alone.
    const std::string huge = written("verdict_huge.txt", "not winnable: " + std::string(600, 'x') + "\n");
    EXPECT_EQ(read_castle_verdict(huge.c_str()).kind, CastleVerdict::UNPROVED) << "longer than any written";
    std::remove(huge.c_str());
    EXPECT_EQ(read_castle_verdict(temp_path("verdict_missing.txt").c_str()).kind, CastleVerdict::UNPROVED);
    const std::string folder = temp_path("verdict_folder");
    // A folder can exist under the verdict's name, so finding something at the path is not enough
    // for the reader.
    mkdir(folder.c_str(), 0700);
    EXPECT_EQ(read_castle_verdict(folder.c_str()).kind, CastleVerdict::UNPROVED);
    rmdir(folder.c_str());
    const std::string fifo = temp_path("verdict_fifo");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that simply
    // opened the path would hang the test here. mkfifo fails if the name already exists, which
    // stops the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_castle_verdict(fifo.c_str()).kind, CastleVerdict::UNPROVED);  // and does not wait
    std::remove(fifo.c_str());
    EXPECT_EQ(castle_verdict_line(CastleVerdict()), "Not Proved");
}

}  // namespace
