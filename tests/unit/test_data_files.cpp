// Data file names: bare in the working directory, or inside the folder the launcher names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/data_files.h"
#include "support/headless.h"

namespace {

// Sets DRAVNOR_DATA_DIR (nullptr: unset) for one test and restores it afterwards.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("DRAVNOR_DATA_DIR");
        had_value = old != nullptr;
        if (old)
            saved = old;
    }
    void TearDown() override
    {
        if (had_value)
            setenv("DRAVNOR_DATA_DIR", saved.c_str(), 1);
        else
            unsetenv("DRAVNOR_DATA_DIR");
    }
    static void name_folder(const char* folder)
    {
        if (folder)
            setenv("DRAVNOR_DATA_DIR", folder, 1);
        else
            unsetenv("DRAVNOR_DATA_DIR");
    }

private:
    bool had_value = false;
    std::string saved;
};

struct PathCase {
    const char* folder;  // nullptr: not set
    const char* name;
    const char* path;
    const char* patches;  // nullptr: through a link to <folder>/patches.dat
};

const PathCase PATH_CASES[] = {
    {nullptr, "data.dat", "data.dat", ""},
    {"", "dravnor.dat", "dravnor.dat", ""},
    {"/usr/share/dravnor", "data.dat", "/usr/share/dravnor/data.dat", "patches = /usr/share/dravnor/patches.dat\n"},
    {"/opt/games/dravnor//", "lost.mid", "/opt/games/dravnor/lost.mid", "patches = /opt/games/dravnor/patches.dat\n"},
    {"/", "step.wav", "/step.wav", "patches = /patches.dat\n"},
    {"/home/a b/my games/dravnor", "oops.wav", "/home/a b/my games/dravnor/oops.wav",
     "patches = /home/a b/my games/dravnor/patches.dat\n"},
    // Names the library would read as an object inside a resource file ('#'), or that cannot
    // stand on one setting line, still open files; the synthesiser gets a link.
    {"/home/a b/my games#1/dravnor", "oops.wav", "/home/a b/my games#1/dravnor/oops.wav", nullptr},
    {"/tmp/two\nlines", "data.dat", "/tmp/two\nlines/data.dat", nullptr},
    {" /tmp/lead", "data.dat", " /tmp/lead/data.dat", nullptr},
};

TEST_F(DataFolder, PathsAndSynthesiserSetting)
{
    for (const PathCase& c : PATH_CASES) {
        name_folder(c.folder);
        const std::string label = c.folder ? std::string("folder '") + c.folder + "'" : "unset";
        EXPECT_EQ(data_path(c.name), c.path) << label;
        const std::string setting = patches_setting();
        if (c.patches) {
            EXPECT_EQ(setting, c.patches) << label;
            continue;
        }
        const std::string prefix = "patches = ";
        ASSERT_EQ(setting.compare(0, prefix.size(), prefix), 0) << label;
        const std::string link = setting.substr(prefix.size(), setting.size() - prefix.size() - 1);
        EXPECT_EQ(link.find_first_of("#\n"), std::string::npos) << label;
        char to[4096] = {};
        ASSERT_GT(readlink(link.c_str(), to, sizeof to - 1), 0) << label;
        EXPECT_EQ(std::string(to), data_path("patches.dat")) << label;
        remove_patches_link();
        struct stat st;
        EXPECT_NE(lstat(link.c_str(), &st), 0) << label << ": the link is removed";
    }
}

TEST_F(DataFolder, ReadAfreshAtEachCall)
{
    name_folder("/first");
    EXPECT_EQ(data_path("data.dat"), "/first/data.dat");
    name_folder(nullptr);
    EXPECT_EQ(data_path("data.dat"), "data.dat");
}

// A scratch folder holding a data file of each kind the game may meet.
class DataFileKinds : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = temp_path("data_kinds");
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        make_file("data.dat", 0644);
        make_file("locked.dat", 0);
        ASSERT_EQ(mkdir(at("folder.dat").c_str(), 0755), 0);
        ASSERT_EQ(mkfifo(at("fifo.dat").c_str(), 0644), 0);
        ASSERT_EQ(mkdir(at("closed").c_str(), 0755), 0);
        make_file("closed/data.dat", 0644);
        ASSERT_EQ(chmod(at("closed").c_str(), 0), 0);
    }
    void TearDown() override
    {
        chmod(at("closed").c_str(), 0755);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    std::string at(const char* name) const { return dir + "/" + name; }
    void make_file(const char* name, mode_t mode) const
    {
        FILE* f = std::fopen(at(name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("some bytes", f);
        std::fclose(f);
        ASSERT_EQ(chmod(at(name).c_str(), mode), 0);
    }
};

struct ReadCase {
    const char* name;
    const char* says;  // what data_file_unreadable says; "" when the file opens
};

// What stands in the way whatever the user's rights.
const ReadCase ANY_USER_CASES[] = {
    {"data.dat", ""},
    {"missing.dat", "the file is missing"},
    {"folder.dat", "it is not a regular file"},
    {"fifo.dat", "it is not a regular file"},  // said without opening it, so without waiting
    {"data.dat/inside.dat", "cannot be looked at: Not a directory"},
};
// What only the file's and its folders' rights stop.
const ReadCase RIGHTS_CASES[] = {
    {"locked.dat", "cannot be opened: Permission denied"},
    {"closed/data.dat", "cannot be reached: Permission denied (a folder on its way may not be searched)"},
};

TEST_F(DataFileKinds, EachKindOfFaultIsNamed)
{
    for (const ReadCase& c : ANY_USER_CASES)
        EXPECT_EQ(data_file_unreadable(at(c.name).c_str()), c.says) << c.name;
}

TEST_F(DataFileKinds, RightsThatStopTheReadAreNamedAsSuch)
{
    // Root passes over every mode: the rights are then looked at as the user nobody.
    const bool as_nobody = geteuid() == 0;
    if (as_nobody && seteuid(65534) != 0) {
        GTEST_SKIP() << "as root without a way to become the user 65534, no mode stops a read";
    }
    // (The effective user's rights, as an open has them.)
    const bool reached = faccessat(AT_FDCWD, at("data.dat").c_str(), R_OK, AT_EACCESS) == 0;
    std::string said[sizeof RIGHTS_CASES / sizeof RIGHTS_CASES[0]];
    for (size_t i = 0; reached && i < sizeof RIGHTS_CASES / sizeof RIGHTS_CASES[0]; ++i)
        said[i] = data_file_unreadable(at(RIGHTS_CASES[i].name).c_str());
    const bool reads_mode_0 = faccessat(AT_FDCWD, at("locked.dat").c_str(), R_OK, AT_EACCESS) == 0;
    if (as_nobody) {
        ASSERT_EQ(seteuid(0), 0);
    }
    if (!reached) {
        GTEST_SKIP() << "the user 65534 cannot reach " << dir;
    }
    if (reads_mode_0) {
        GTEST_SKIP() << "this user reads a file of mode 0 (its rights pass over modes)";
    }
    for (size_t i = 0; i < sizeof RIGHTS_CASES / sizeof RIGHTS_CASES[0]; ++i)
        EXPECT_EQ(said[i], RIGHTS_CASES[i].says) << RIGHTS_CASES[i].name;
}

}  // namespace
