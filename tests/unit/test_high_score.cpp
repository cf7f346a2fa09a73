// The high-score file: defaults, the packed 24-byte layout, and damaged files.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "persist/high_score.h"
#include "persist/score.h"
#include "state/game_state.h"
#include "support/headless.h"

namespace {

// The unpacked bytes of a packed file, or nothing when it cannot be opened as one.
std::vector<unsigned char> read_packed(const std::string& path)
{
    std::vector<unsigned char> bytes;
    PACKFILE* f = pack_fopen(path.c_str(), "rp");
    if (!f)
        return bytes;
    // pack_getc() gives EOF as a negative int, so c is an int: held in a char, a 0xff byte could
    // pass for the end of the file and cut the result short.
    for (int c; (c = pack_getc(f)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    return bytes;
}

// A name field of 20 bytes followed by the score, little-endian.
std::vector<unsigned char> record(const char* name, uint32_t score)
{
    // Starting from 20 zero bytes pads a short name with NULs. A name of 20 characters or more
    // fills the field and leaves no NUL in it, which the test for unterminated names relies on.
    std::vector<unsigned char> bytes(20, 0);
    std::memcpy(bytes.data(), name, std::strlen(name) < 20 ? std::strlen(name) : 20);
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01. The score is unsigned, so the
    // shifts are well defined for any value.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(score >> (8 * i)));
    return bytes;
}

class HighScore : public ::testing::Test {
protected:
    std::string path = temp_path("high_score.dat");

    void SetUp() override
    {
        // The order matters: the reset comes first, so that the scribbled holder is still in place
        // when the test body starts, and a file left by an earlier run cannot be read in place of
        // the one under test.
        reset_game();
        std::remove(path.c_str());
        scribble();
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Puts a holder in the game that no test expects: a name full of 'x' without a terminating
    // NUL, and a score of -1. A read that leaves either field alone then fails its check rather
    // than passing on an old value.
    static void scribble()
    {
        std::memset(game.high_score_name, 'x', sizeof game.high_score_name);
        game.high_score = -1;
    }
};

TEST_F(HighScore, NoFileGivesSirGorvilWith121)
{
    read_high_score(path.c_str());
    EXPECT_STREQ(game.high_score_name, "Sir Gorvil");
    EXPECT_EQ(game.high_score, 121);
}

TEST_F(HighScore, WhatIsWrittenIsReadBack)
{
    // The scores cover a negative value and the largest 32-bit one, and the names run from empty
    // to 15 characters.
    struct Case {
        const char* name;
        int32_t score;
    } cases[] = {{"Sir Lancelot", 5000}, {"Sir Abcdefghijk", 122}, {"Sir A", -5}, {"", 0x7fffffff}};
    for (const Case& c : cases) {
        std::remove(path.c_str());
        // The game already holds the same name and score, so the call below is a tie. The file was
        // just removed, so the tie must still write it for the read to succeed.
        std::snprintf(game.high_score_name, sizeof game.high_score_name, "%s", c.name);
        game.high_score = c.score;
        EXPECT_TRUE(keep_high_score(c.score, c.name, path.c_str()));
        scribble();
        read_high_score(path.c_str());
        EXPECT_STREQ(game.high_score_name, c.name);
        EXPECT_EQ(game.high_score, c.score) << c.name;
    }
}

TEST_F(HighScore, TheFileIsPackedNameBytesThenTheScoreLittleEndian)
{
    // The comparison covers all 24 bytes and record() pads with zeros, so the 'x' bytes left by
    // scribble() are cleared before the name is kept.
    std::memset(game.high_score_name, 0, sizeof game.high_score_name);
    game.high_score = 0;
    ASSERT_TRUE(keep_high_score(0x01020304, "Sir Bob", path.c_str()));
    EXPECT_EQ(read_packed(path), record("Sir Bob", 0x01020304));
}

// Only a strictly better score takes the holder's place: a tie keeps the holder, in the file
// and in the game; one point more replaces it.
TEST_F(HighScore, ATieKeepsTheHolderAndOnlyABetterScoreReplacesIt)
{
    struct Case {
        int score;
        const char* holder;
    } cases[] = {{499, "Sir Old"}, {500, "Sir Old"}, {501, "Sir New"}};
    for (const Case& c : cases) {
        // File and game start each case with the same holder, since the case before may have
        // replaced both.
        write_packed(path, record("Sir Old", 500));
        std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Old");
        game.high_score = 500;
        // raise_high_score() is given no name; the new holder's name comes from game.player_name,
        // whereas keep_high_score() takes it as an argument.
        std::snprintf(game.player_name, sizeof game.player_name, "Sir New");
        raise_high_score(c.score);
        EXPECT_STREQ(game.high_score_name, c.holder) << "raised with " << c.score;
        // A score of 501 has already changed the game through raise_high_score(), so the old
        // holder is put back to give keep_high_score() the same start.
        std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Old");
        game.high_score = 500;
        EXPECT_TRUE(keep_high_score(c.score, "Sir New", path.c_str()));
        EXPECT_STREQ(game.high_score_name, c.holder) << "kept with " << c.score;
        scribble();
        read_high_score(path.c_str());
        EXPECT_STREQ(game.high_score_name, c.holder) << "the file, kept with " << c.score;
        EXPECT_EQ(game.high_score, c.score > 500 ? c.score : 500);
    }
}

TEST_F(HighScore, DamagedFilesGiveTheDefaults)
{
    // A valid record that differs from the defaults in both name and score, so a damaged file that
    // is used even in part shows up.
    const std::vector<unsigned char> full = record("Sir Percival", 900);
    struct Case {
        const char* what;
        bool packed;
        size_t length;
    } cases[] = {
        {"not packed", false, 24}, {"one byte short", true, 23}, {"only the name", true, 20},
        {"half a name", true, 10}, {"empty", true, 0},           {"one byte long", true, 25},
    };
    for (const Case& c : cases) {
        std::remove(path.c_str());
        std::vector<unsigned char> bytes = full;
        // Cuts the 24-byte record or extends it with a zero byte. At 20 bytes the name is whole
        // and the score is missing; at 25 the record is whole, yet the extra byte makes the file
        // invalid.
        bytes.resize(c.length, 0);
        if (c.packed)
            write_packed(path, bytes);
        else
            write_plain(path, bytes);
        scribble();
        read_high_score(path.c_str());
        EXPECT_STREQ(game.high_score_name, "Sir Gorvil") << c.what;
        EXPECT_EQ(game.high_score, 121) << c.what;
    }
}

TEST_F(HighScore, ANameWithoutNulEndsWithinItsTwentyBytes)
{
    // The 20 letters fill the field with no NUL. The name read back keeps the first 19, A to S,
    // and loses the T to make room for its terminator; the score behind it is unaffected.
    write_packed(path, record("ABCDEFGHIJKLMNOPQRST", 300));
    read_high_score(path.c_str());
    EXPECT_STREQ(game.high_score_name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(game.high_score, 300);
}

TEST_F(HighScore, BytesAfterTheNulCarryNoMeaning)
{
    std::vector<unsigned char> bytes = record("Sir Kay", 777);
    // "Sir Kay" takes bytes 0 to 6 and its NUL byte 7, so the filler covers the rest of the field,
    // 8 to 19, and stops short of the score.
    for (int i = 8; i < 20; ++i)
        bytes[i] = 'z';
    write_packed(path, bytes);
    read_high_score(path.c_str());
    EXPECT_STREQ(game.high_score_name, "Sir Kay");
    EXPECT_EQ(game.high_score, 777);
}

TEST_F(HighScore, ANameTheFontCannotShowGivesTheDefaultHolderAndScore)
{
    // Control characters, DEL (0x7f) and bytes above it are refused. One such byte discards the
    // whole record, so the score of 5000 is not kept either.
    const char* names[] = {"Sir\x01Bob", "Sir \x7f", "\xc3\xa9t\xc3\xa9", "\t"};
    for (const char* name : names) {
        write_packed(path, record(name, 5000));
        scribble();
        read_high_score(path.c_str());
        EXPECT_STREQ(game.high_score_name, "Sir Gorvil") << name;
        EXPECT_EQ(game.high_score, 121);
    }
    write_packed(path, record("Sir ~Odd {Name}", 5000));  // printable is fine
    read_high_score(path.c_str());
    EXPECT_STREQ(game.high_score_name, "Sir ~Odd {Name}");
}

TEST_F(HighScore, AFailedWriteLeavesTheOldFile)
{
    // With a holder at 0, a score of 300 is strictly better and gets written as the old record.
    game.high_score = 0;
    ASSERT_TRUE(keep_high_score(300, "Sir Old", path.c_str()));
    // The disk is full: in a child, no file may grow at all.
    std::fflush(nullptr);
    // The size limit and the child's changes to game stay in the child process; the parent only
    // sees its exit status and the file they share.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit = {0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit() skips the exit handlers and stream buffers inherited from the test runner.
        // Status 0 means the write was reported as failed, which is the outcome wanted.
        _exit(keep_high_score(900, "Sir New", path.c_str()) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Passing RLIMIT_FSIZE can also raise SIGXFSZ, which by default kills the process, so a normal
    // exit is required as well as the status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    read_high_score(path.c_str());
    EXPECT_STREQ(game.high_score_name, "Sir Old");
    EXPECT_EQ(game.high_score, 300);
}

}  // namespace
