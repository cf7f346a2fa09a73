// Data file names: bare in the working directory, or inside the folder the launcher names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    const char* patches;
};

const PathCase PATH_CASES[] = {
    {nullptr, "data.dat", "data.dat", ""},
    {"", "dravnor.dat", "dravnor.dat", ""},
    {"/usr/share/dravnor", "data.dat", "/usr/share/dravnor/data.dat",
     "patches = /usr/share/dravnor/patches.dat\n"},
    {"/opt/games/dravnor//", "lost.mid", "/opt/games/dravnor/lost.mid",
     "patches = /opt/games/dravnor/patches.dat\n"},
    {"/", "step.wav", "/step.wav", "patches = /patches.dat\n"},
    {"/home/a b/my games#1/dravnor", "oops.wav", "/home/a b/my games#1/dravnor/oops.wav",
     "patches = /home/a b/my games#1/dravnor/patches.dat\n"},
    // Names that cannot stand on one setting line still open files; the synthesiser then
    // looks beside the executable.
    {"/tmp/two\nlines", "data.dat", "/tmp/two\nlines/data.dat", ""},
    {" /tmp/lead", "data.dat", " /tmp/lead/data.dat", ""},
};

}  // namespace

TEST_F(DataFolder, PathsAndSynthesiserSetting)
{
    for (const PathCase& c : PATH_CASES) {
        name_folder(c.folder);
        const std::string label = c.folder ? std::string("folder '") + c.folder + "'" : "unset";
        EXPECT_EQ(data_path(c.name), c.path) << label;
        EXPECT_EQ(patches_setting(), c.patches) << label;
    }
}

TEST_F(DataFolder, ReadAfreshAtEachCall)
{
    name_folder("/first");
    EXPECT_EQ(data_path("data.dat"), "/first/data.dat");
    name_folder(nullptr);
    EXPECT_EQ(data_path("data.dat"), "data.dat");
}
