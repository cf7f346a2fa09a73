// datacheck as the build runs it: the shipped castle passes with status 0, and a castle whose
// walk finds a lost drop fails the build with status 1, naming the place.
#include <gtest/gtest.h>

#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "castle/castle_header.h"
#include "castle/castle_parser.h"
#include "castle_writer.h"
#include "world/castle_file.h"

namespace {

castlec::Castle shipped_castle()
{
    castlec::Castle castle;
    castlec::Diagnostics diagnostics;
    std::vector<std::string> files;
    if (DIR* dir = opendir(CASTLE_SOURCE_DIR)) {
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 && name != "README.txt")
                files.push_back(name);
        }
        closedir(dir);
    }
    EXPECT_FALSE(files.empty());
    for (const std::string& name : files) {
        std::string text;
        EXPECT_TRUE(castlec::read_source_file(std::string(CASTLE_SOURCE_DIR) + "/" + name, text)) << name;
        castlec::parse_castle_source(name, text, castle, diagnostics);
    }
    castlec::check_castle_parts(castle, diagnostics);
    return castle;
}

struct Outcome {
    int status;
    std::string errors;
};

// The castle and what datacheck said go in a folder of this run's own, so that test runs side
// by side on one machine never read or remove each other's files.
Outcome datacheck(const castlec::Castle& castle)
{
    std::string dir = testing::TempDir() + "datacheck_run.XXXXXX";
    if (!mkdtemp(&dir[0])) {
        ADD_FAILURE() << "no folder of its own under " << testing::TempDir();
        return {-1, ""};
    }
    // The rooms and the castle's record side by side.
    const std::string castle_file = dir + "/dravnor.dat";
    const std::string record_file = castle_record_path(castle_file);
    const std::string err_file = dir + "/errors.txt";
    EXPECT_EQ(castlec::write_packed(castle_file, castlec::castle_bytes(castle)), "");
    EXPECT_EQ(castlec::write_plain_file(record_file, castlec::record_bytes(castle)), "");
    const std::string command =
        std::string("'") + DATACHECK + "' '" + DATA_FILE + "' '" + castle_file + "' >/dev/null 2>'" + err_file + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(err_file);
    std::stringstream errors;
    errors << in.rdbuf();
    std::remove(castle_file.c_str());
    std::remove(record_file.c_str());
    std::remove(err_file.c_str());
    EXPECT_EQ(rmdir(dir.c_str()), 0) << dir;
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, errors.str()};
}

TEST(DatacheckRun, TheShippedCastlePasses)
{
    const Outcome run = datacheck(shipped_castle());
    EXPECT_EQ(run.status, 0) << run.errors;
    // A pass must also be silent on the error stream.
    EXPECT_EQ(run.errors, "");
}

TEST(DatacheckRun, AWalkFaultFailsTheBuild)
{
    castlec::Castle castle = shipped_castle();
    castle.room(2).rows[8][24] = ' ';  // the doorway's hidden column: a drop there is lost
    const Outcome run = datacheck(castle);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("room 2 row 8 column 24"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("found by walking the castle"), std::string::npos) << run.errors;
}

}  // namespace
