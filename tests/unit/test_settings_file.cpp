// The settings file: good lines read, every bad line ignored with one fault, what is written
// read back the same, the file replaced whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persist/settings_file.h"

namespace {

// Checks the settings text and its file. A table feeds small texts to parse_settings, which
// returns the settings and adds a message to a list for each line it cannot use. Further tests
// send settings through format_settings and back, derive the file's path from the environment, and
// write a real file into a temporary folder to compare it byte for byte with the formatted text.
struct LineCase {
    const char* text;
    // given tells "fullscreen no" apart from a text without any usable fullscreen line; both leave
    // fullscreen false.
    bool fullscreen, given;
    // 0 stands for automatic, both when no scale is given and after "scale auto". When a setting
    // is repeated the last good line wins: after 2, fit, FIT and fits the value is fit, with two
    // faults.
    int scale;
    bool muted;
    // Blank lines and # comments are not faults. A bad line costs one fault and leaves the earlier
    // value alone.
    size_t faults;
};

// clang-format off
const LineCase LINE_CASES[] = {
    {"", false, false, 0, false, 0},
    {"fullscreen yes\n", true, true, 0, false, 0},
    {"fullscreen no\nscale 3\nmute yes\n", false, true, 3, true, 0},
    {"# a comment\n\n   \nscale auto\n", false, false, 0, false, 0},
    {"  mute   yes  \r\n", false, false, 0, true, 0},
    {"scale 9\n", false, false, 0, false, 1},
    {"scale 0\nscale 12\nscale -1\nscale\n", false, false, 0, false, 4},
    {"fullscreen maybe\nfullscreen\n", false, false, 0, false, 2},
    {"mute 1\nvolume 11\nFULLSCREEN yes\n", false, false, 0, false, 3},
    {"scale 2\nbad line here\nmute yes", false, false, 2, true, 1},
    {"fullscreen yes\nfullscreen no\n", false, true, 0, false, 0},
    {"scale fit\n", false, false, SCALE_FIT, false, 0},
    {"scale 2\nscale fit\nscale FIT\nscale fits\n", false, false, SCALE_FIT, false, 2},
    {"scale fit\nscale auto\n", false, false, SCALE_AUTO, false, 0},
    // A tab between name and value is a blank as a space is.
    {"mute\tyes\n", false, false, 0, true, 0},
    {"\tscale\t4\t\nfullscreen \t yes\n", true, true, 4, false, 0},
};
// clang-format on

TEST(SettingsFile, ReadsGoodLinesAndIgnoresEachBadOne)
{
    for (const LineCase& c : LINE_CASES) {
        std::vector<std::string> faults;
        const Settings s = parse_settings(c.text, faults);
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(s.fullscreen_given, c.given) << c.text;
        EXPECT_EQ(s.scale, c.scale) << c.text;
        EXPECT_EQ(s.muted, c.muted) << c.text;
        EXPECT_EQ(faults.size(), c.faults) << c.text;
    }
    std::vector<std::string> faults;
    parse_settings("mute yes\nvolume 11\n", faults);
    // ASSERT rather than EXPECT, because the next lines index faults[0], which must exist. The
    // message has to quote the line and give its number, counted from 1.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("line 2"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("volume 11"), std::string::npos) << faults[0];
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame)
{
    for (bool full : {false, true})
        for (int scale : {SCALE_AUTO, SCALE_FIT, 1, 4, 8})
            for (bool muted : {false, true}) {
                Settings s;
                s.fullscreen = full;
                s.fullscreen_given = true;
                s.scale = scale;
                s.muted = muted;
                // This text is not compared afterwards, but whatever format_settings writes of it
                // must be read again without a fault.
                s.in_use = "fit, 1440 by 1080 on the whole screen";
                std::vector<std::string> faults;
                const Settings back = parse_settings(format_settings(s), faults);
                EXPECT_TRUE(faults.empty());
                EXPECT_EQ(back.fullscreen, full);
                EXPECT_TRUE(back.fullscreen_given);
                EXPECT_EQ(back.scale, scale);
                EXPECT_EQ(back.muted, muted);
            }
}

TEST(SettingsFile, PathFollowsXdgConfigHomeElseHome)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied because setenv may make the pointers from getenv invalid. Later the
    // pointers serve only to tell whether a variable was set at all.
    const std::string old_xdg = xdg ? xdg : "", old_home = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    setenv("HOME", "/home/k", 1);
    EXPECT_EQ(settings_path(), "/x/config/dravnor/settings");
    // A relative folder is passed over just as an unset one is, and the path falls back to HOME.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(settings_path(), "/home/k/.config/dravnor/settings");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_path(), "/home/k/.config/dravnor/settings");
    // With neither variable set there is no place for the file, which an empty path reports.
    unsetenv("HOME");
    EXPECT_EQ(settings_path(), "");
    // A variable that was not set at the start needs nothing, since both are unset by now.
    if (xdg)
        setenv("XDG_CONFIG_HOME", old_xdg.c_str(), 1);
    if (home)
        setenv("HOME", old_home.c_str(), 1);
}

TEST(SettingsFile, WrittenWholeIntoAFolderItMakes)
{
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array.
    char folder[] = "/tmp/dravnor_settings_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Neither config nor dravnor exists yet below the new folder; write_settings has to make both.
    const std::string path = std::string(folder) + "/config/dravnor/settings";
    Settings s;
    s.fullscreen = true;
    s.fullscreen_given = true;
    s.muted = true;
    ASSERT_TRUE(write_settings(path, s));
    const Settings back = read_settings(path);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_TRUE(back.muted);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), format_settings(s));
    // Nothing else is left in the folder.
    EXPECT_EQ(std::system(("test \"$(ls -A " + std::string(folder) + "/config/dravnor)\" = settings").c_str()), 0);
    EXPECT_EQ(std::system(("rm -rf " + std::string(folder)).c_str()), 0);
}

}  // namespace
