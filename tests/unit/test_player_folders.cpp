// The player's folders and files are his own: a folder of another user, one others may write
// into, or one reached through a link of another user's is refused; a kept file is never
// written through a link of someone else's nor into a folder of someone else's, a file of
// another user is never replaced, and a damaged file kept as .bad keeps no more than a good
// one holds. Cases that need a file of another user are made as root (lchown) and skipped
// otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "devices/kept_file.h"
#include "persist/high_score.h"
#include "persist/packed_file.h"
#include "persist/settings_file.h"
#include "state/game_state.h"
#include "state/shown_text.h"
#include "support/headless.h"

namespace {

constexpr uid_t SOMEONE_ELSE = 65534;  // nobody

class PlayerFolders : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        reset_game();
        char folder[] = "/tmp/dravnor_folders_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    static bool as_root() { return geteuid() == 0; }
};

// clang-format off
struct FolderCase {
    const char* what;
    mode_t mode;
    bool someone_elses;  // owned by another user (made as root)
    bool through_link;   // reached through a link of another user's (made as root)
    const char* fault;   // what the refusal says; nullptr: the folder is the player's
};
const FolderCase FOLDER_CASES[] = {
    {"his own, private",           0700, false, false, nullptr},
    {"his own, others may read",   0755, false, false, nullptr},
    {"his own, others may write",  0777, false, false, "others may write into the folder (mode 0777)"},
    {"his own, shared like /tmp",  01777, false, false, "others may write into the folder (mode 1777)"},
    {"another user's",             0755, true, false,  "the folder belongs to another user (uid 65534)"},
    {"his own, through a link of another user's", 0700, false, true, "it is reached through a link of another user's"},
};
// clang-format on

TEST_F(PlayerFolders, AFolderIsThePlayersOnlyWhenHeOwnsItAndNoOneElseMayWriteOrLinkToIt)
{
    for (const FolderCase& c : FOLDER_CASES) {
        SCOPED_TRACE(c.what);
        if ((c.someone_elses || c.through_link) && !as_root())
            continue;  // a file of another user can be made only as root
        const std::string folder = at("dravnor");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.someone_elses) {
            ASSERT_EQ(chown(folder.c_str(), SOMEONE_ELSE, SOMEONE_ELSE), 0);
        }
        std::string judged = folder;
        if (c.through_link) {
            judged = at("link");
            ASSERT_EQ(symlink(folder.c_str(), judged.c_str()), 0);
            ASSERT_EQ(lchown(judged.c_str(), SOMEONE_ELSE, SOMEONE_ELSE), 0);
        }
        const std::string fault = player_folder_fault(judged);
        if (c.fault)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        else
            EXPECT_EQ(fault, "");
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' '" + at("link") + "'").c_str()), 0);
    }
    // A shared folder above the player's is as it should be.
    ASSERT_EQ(mkdir(at("shared").c_str(), 0700), 0);
    ASSERT_EQ(chmod(at("shared").c_str(), 01777), 0);
    ASSERT_EQ(mkdir(at("shared/dravnor").c_str(), 0700), 0);
    EXPECT_EQ(player_folder_fault(at("shared/dravnor")), "");
    EXPECT_NE(player_folder_fault(at("missing")), "");
}

// A write is refused, and the file it would have replaced stays as it was: a link of another
// user's (to the player's notes), a link of the player's into a folder others may write into
// or into another user's, a file of another user under the name. A link of the player's into
// a folder of his is written through.
TEST_F(PlayerFolders, AKeptFileIsNeverWrittenThroughALinkOrIntoAFolderOfSomeoneElses)
{
    struct LinkCase {
        const char* what;
        bool link_of_someone_else;
        mode_t folder_mode;
        bool folder_of_someone_else;
        bool file_of_someone_else;
        bool written;
    } cases[] = {
        {"the player's link into his folder", false, 0700, false, false, true},
        {"the player's link into a folder others may write", false, 0777, false, false, false},
        {"a link of another user's", true, 0700, false, false, false},
        {"the player's link into another user's folder", false, 0755, true, false, false},
        {"a file of another user under the name", false, 0700, false, true, false},
    };
    const std::vector<uint8_t> stream(HIGH_SCORE_STREAM_BYTES, 'a');
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.link_of_someone_else || c.folder_of_someone_else || c.file_of_someone_else) && !as_root())
            continue;
        const std::string notes_folder = at("home"), notes = notes_folder + "/notes.txt", kept = at("hiscore.dat");
        ASSERT_EQ(mkdir(notes_folder.c_str(), 0700), 0);
        write_plain(notes, {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'});
        ASSERT_EQ(chmod(notes_folder.c_str(), c.folder_mode), 0);
        if (c.folder_of_someone_else) {
            ASSERT_EQ(chown(notes_folder.c_str(), SOMEONE_ELSE, SOMEONE_ELSE), 0);
        }
        if (c.file_of_someone_else) {
            ASSERT_EQ(rename(notes.c_str(), kept.c_str()), 0);
            ASSERT_EQ(chown(kept.c_str(), SOMEONE_ELSE, SOMEONE_ELSE), 0);
        } else {
            ASSERT_EQ(symlink(notes.c_str(), kept.c_str()), 0);
            if (c.link_of_someone_else) {
                ASSERT_EQ(lchown(kept.c_str(), SOMEONE_ELSE, SOMEONE_ELSE), 0);
            }
        }
        const std::string replaced = c.file_of_someone_else ? kept : notes;
        const std::vector<char> before = file_bytes(replaced);
        std::string target;
        EXPECT_EQ(file_to_replace(kept.c_str(), target).empty(), c.written) << target;
        EXPECT_EQ(write_packed_file_safely(kept.c_str(), stream), c.written);
        EXPECT_EQ(keep_high_score(500, "Sir Other", kept.c_str()), c.written);
        if (!c.written) {
            EXPECT_EQ(file_bytes(replaced), before) << "the file behind it is untouched";
            EXPECT_EQ(std::system(("test -z \"$(ls -A '" + notes_folder + "' | grep -v -x notes.txt)\"").c_str()), 0)
                << "nothing is made beside it";
        }
        struct stat st;
        if (!c.file_of_someone_else) {
            ASSERT_EQ(lstat(kept.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        }
        ASSERT_EQ(std::system(("chmod -R u+rwx '" + dir + "' && rm -rf '" + dir + "'/*").c_str()), 0);
    }
}

// A damaged hiscore.dat of any length is kept as .bad only as far as the longest good one
// reaches; the rest is not copied, and stderr says how much was kept.
TEST_F(PlayerFolders, ADamagedFileKeptAsBadHoldsNoMoreThanAGoodOne)
{
    const std::string kept = at("hiscore.dat");
    const int fd = open(kept.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "not a score, and then a gigabyte of nothing", 43), 43);
    ASSERT_EQ(ftruncate(fd, 1L << 30), 0);
    ASSERT_EQ(close(fd), 0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(keep_high_score(500, "Sir Big", kept.c_str()));
    const std::string said = testing::internal::GetCapturedStderr();
    struct stat st;
    ASSERT_EQ(stat((kept + ".bad").c_str(), &st), 0);
    const size_t largest = largest_packed_file(HIGH_SCORE_STREAM_BYTES);
    EXPECT_EQ(static_cast<size_t>(st.st_size), largest);
    const std::vector<char> bad = file_bytes(kept + ".bad");
    EXPECT_EQ(std::string(bad.begin(), bad.end()), std::string("not a score, and then a gigabyte of nothing", largest));
    EXPECT_NE(said.find("its first 31 of 1073741824 bytes kept as"), std::string::npos) << said;
    read_high_score(kept.c_str());
    EXPECT_EQ(game.high_score, 500);
}

// Text from outside is printed with its control characters escaped; letters of any script
// stay as they are.
TEST_F(PlayerFolders, OutsideTextIsShownWithItsControlCharactersEscaped)
{
    // clang-format off
    const struct { const char* text; const char* shown; } cases[] = {
        {"plain name.dat", "plain name.dat"},
        {"two\nlines", "two\\x0alines"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},
        {"stray \x9b and \xff", "stray \\x9b and \\xff"},
        {"del \x7f", "del \\x7f"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(shown_text(c.text), c.shown) << c.text;
    // A settings line holding escape codes is said escaped.
    const std::string settings = at("settings");
    write_plain(settings, {'m', 'u', 't', 'e', ' ', 0x1b, '[', '3', '1', 'm', '\n'});
    testing::internal::CaptureStderr();
    read_settings(settings);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("mute \\x1b[31m"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
}

// The settings' folder is judged as the player's folder is: refused, the settings are the
// defaults and nothing is written there.
TEST_F(PlayerFolders, ASettingsFolderOthersMayWriteIsNeitherReadNorWritten)
{
    const std::string folder = at("dravnor"), settings = folder + "/settings";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    write_plain(settings, {'m', 'u', 't', 'e', ' ', 'y', 'e', 's', '\n'});
    ASSERT_TRUE(read_settings(settings).muted);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_settings(settings).muted);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(folder + ": refused: others may write into the folder (mode 0777)"), std::string::npos) << said;
    const std::vector<char> before = file_bytes(settings);
    EXPECT_FALSE(write_settings(settings, Settings()));
    EXPECT_EQ(file_bytes(settings), before);
}

}  // namespace
