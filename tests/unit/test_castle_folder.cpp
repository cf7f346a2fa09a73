// Opening a castle's folder: its sources compiled, its compiled files read, and whatever else
// lies there (nothing, a FIFO, a huge file, a broken source) refused at once with a message,
// the folder never written.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "castle/castle_folder.h"
#include "state/castle_codec.h"
#include "support/headless.h"
#include "world/castle_file.h"

namespace {

class CastleFolder : public ::testing::Test {
protected:
    std::string folder = temp_path("castle_folder");

    void SetUp() override
    {
        clear();
        mkdir(folder.c_str(), 0700);
    }
    void TearDown() override { clear(); }
    void clear()
    {
        for (const char* name : {"a.txt", "b.txt", "dravnor.dat", "castle.dat"})
            std::remove((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    std::vector<std::string> refusal()
    {
        CompiledCastle out;
        std::vector<std::string> messages;
        EXPECT_FALSE(open_castle_folder(folder, out, messages));
        return messages;
    }
};

TEST_F(CastleFolder, TheSecondCastleCompilesFromItsSourcesAndLoads)
{
    CompiledCastle out;
    std::vector<std::string> messages;
    ASSERT_TRUE(open_castle_folder(HARROWMERE_DIR, out, messages)) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(out.record.size(), CASTLE_RECORD_FILE_BYTES);
    EXPECT_EQ(load_castle_bytes(out.rooms, out.record), "");
    EXPECT_STREQ(castle.title, "Harrowmere Keep");
    EXPECT_EQ(castle.rooms_used, 19);
}

TEST_F(CastleFolder, NothingButACastleIsTaken)
{
    EXPECT_NE(refusal().front().find("neither castle sources"), std::string::npos);
    rmdir(folder.c_str());
    EXPECT_NE(refusal().front().find("not a folder"), std::string::npos);
    mkdir(folder.c_str(), 0700);

    // A FIFO among the sources is refused without waiting for a writer.
    ASSERT_EQ(mkfifo((folder + "/a.txt").c_str(), 0600), 0);
    EXPECT_NE(refusal().front().find("a.txt:0: cannot be read as a castle source"), std::string::npos);
    std::remove((folder + "/a.txt").c_str());

    // A source larger than any castle needs.
    write("a.txt", std::string((1 << 20) + 1, '#'));
    EXPECT_NE(refusal().front().find("at most 1 MiB"), std::string::npos);

    // A broken source: its messages, the file and line named.
    write("a.txt", "room 1\nexits 0 0 0 0 0 0\n|short|\n");
    const std::vector<std::string> messages = refusal();
    ASSERT_FALSE(messages.empty());
    for (const std::string& m : messages)
        EXPECT_EQ(m.compare(0, 6, "a.txt:"), 0) << m;

    // Compiled files that are not a castle's.
    std::remove((folder + "/a.txt").c_str());
    write("dravnor.dat", "not packed");
    write("castle.dat", "no record");
    CompiledCastle out;
    std::vector<std::string> said;
    const bool opened = open_castle_folder(folder, out, said);
    EXPECT_TRUE(!opened || !load_castle_bytes(out.rooms, out.record).empty());
}

}  // namespace
