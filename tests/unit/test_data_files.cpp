// Data file names: bare in the working directory, or inside the folder the launcher names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/data_files.h"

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

}  // namespace
