// The safe replacement of every kept file (the saved game and the high score, the settings,
// a recording), watched at the system calls it makes: the new file is
// written, flushed and closed, read back, renamed over the old one, and its folder flushed, in
// that order; and a disk that gives back other bytes than were written never replaces a good
// file. This program is linked with the calls wrapped (ld --wrap), so it sees them all.
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "devices/recording_file.h"
#include "persist/packed_file.h"
#include "persist/settings_file.h"

namespace {

struct Call {
    std::string op;    // write, fsync, close, read, rename
    std::string path;  // the file the descriptor names (for rename: the old name)
    bool folder;       // the descriptor is a folder's
};

std::string watched;  // calls on paths under this folder are noted
std::vector<Call> calls;
bool corrupt_writes = false;  // the disk gives back another last byte than was written

std::string path_of(int fd)
{
    char link[64], to[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, to, sizeof to - 1);
    return n < 0 ? std::string() : std::string(to, static_cast<size_t>(n));
}

bool is_folder(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

void note(const char* op, int fd)
{
    if (watched.empty())
        return;
    const std::string path = path_of(fd);
    if (path.compare(0, watched.size(), watched) == 0)
        calls.push_back({op, path, is_folder(fd)});
}

}  // namespace

extern "C" {
ssize_t __real_write(int fd, const void* buf, size_t n);
int __real_fsync(int fd);
int __real_close(int fd);
ssize_t __real_read(int fd, void* buf, size_t n);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* buf, size_t n)
{
    note("write", fd);
    if (corrupt_writes && n > 0 && !watched.empty() && path_of(fd).compare(0, watched.size(), watched) == 0) {
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(buf),
                                        static_cast<const unsigned char*>(buf) + n);
        copy.back() ^= 0x01;
        return __real_write(fd, copy.data(), n);
    }
    return __real_write(fd, buf, n);
}

int __wrap_fsync(int fd)
{
    note("fsync", fd);
    return __real_fsync(fd);
}

int __wrap_close(int fd)
{
    note("close", fd);
    return __real_close(fd);
}

ssize_t __wrap_read(int fd, void* buf, size_t n)
{
    note("read", fd);
    return __real_read(fd, buf, n);
}

int __wrap_rename(const char* from, const char* to)
{
    if (!watched.empty() && std::string(from).compare(0, watched.size(), watched) == 0)
        calls.push_back({"rename", from, false});
    return __real_rename(from, to);
}
}

namespace {

class FileWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/dravnor_writer_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        target = dir + "/dravnor.sav";
        calls.clear();
        corrupt_writes = false;
    }
    void TearDown() override
    {
        watched.clear();
        std::remove(target.c_str());
        rmdir(dir.c_str());
    }
    std::string dir, target;
};

// Bytes that do not repeat, so the packed file is mostly literal bytes: its last byte is the
// last byte of the stream.
std::vector<uint8_t> noise(size_t n, uint32_t seed)
{
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

size_t last_index(const std::vector<Call>& list, const std::string& op, const std::string& path)
{
    size_t found = std::string::npos;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].op == op && list[i].path == path)
            found = i;
    return found;
}

size_t first_index(const std::vector<Call>& list, const std::string& op, const std::string& path, bool folder = false)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].op == op && (folder ? list[i].folder : list[i].path == path))
            return i;
    return std::string::npos;
}

// Every file the game keeps, written by its own writer: the saved game and the high score
// (packed files), the settings and a recording. Each writes `version` of its content.
struct KeptWriter {
    const char* what;
    const char* name;
    bool (*write)(const std::string& path, int version);
};

bool write_packed_version(const std::string& path, int version)
{
    return write_packed_file_safely(path.c_str(), noise(4000, static_cast<uint32_t>(version)));
}

bool write_settings_version(const std::string& path, int version)
{
    Settings settings;
    settings.scale = version;
    settings.muted = version % 2 == 0;
    return write_settings(path, settings);
}

bool write_recording_version(const std::string& path, int version)
{
    Recording rec;
    rec.seed = static_cast<uint32_t>(version);
    rec.polls = 10;
    rec.ticks = {true, false, true};
    return write_recording_file(path.c_str(), rec);
}

const KeptWriter KEPT_WRITERS[] = {
    {"saved game", "dravnor.sav", write_packed_version},
    {"settings", "settings", write_settings_version},
    {"recording", "game.rec", write_recording_version},
};

TEST_F(FileWriter, WritesFlushesClosesReadsBackRenamesAndFlushesTheFolderInThatOrder)
{
    for (const KeptWriter& w : KEPT_WRITERS) {
        SCOPED_TRACE(w.what);
        target = dir + "/" + w.name;
        calls.clear();
        watched = dir;
        ASSERT_TRUE(w.write(target, 3));
        watched.clear();

        // The new file is the one renamed over the target.
        std::string fresh;
        for (const Call& c : calls)
            if (c.op == "rename")
                fresh = c.path;
        ASSERT_FALSE(fresh.empty());
        ASSERT_NE(fresh, target);

        const size_t last_write = last_index(calls, "write", fresh);
        const size_t flush = last_index(calls, "fsync", fresh);
        const size_t closed = first_index(calls, "close", fresh);
        const size_t read_back = first_index(calls, "read", fresh);
        const size_t renamed = first_index(calls, "rename", fresh);
        const size_t folder_flush = first_index(calls, "fsync", dir, true);
        ASSERT_NE(last_write, std::string::npos);
        ASSERT_NE(flush, std::string::npos) << "the new file is never flushed";
        ASSERT_NE(read_back, std::string::npos) << "the new file is never read back";
        ASSERT_NE(folder_flush, std::string::npos) << "the folder is never flushed";
        EXPECT_LT(last_write, flush);
        EXPECT_LT(flush, closed);
        EXPECT_LT(closed, read_back);
        EXPECT_LT(read_back, renamed);
        EXPECT_LT(renamed, folder_flush);
        std::remove(target.c_str());
    }
}

TEST_F(FileWriter, ADiskThatGivesBackOtherBytesNeverReplacesTheOldFile)
{
    for (const KeptWriter& w : KEPT_WRITERS) {
        SCOPED_TRACE(w.what);
        target = dir + "/" + w.name;
        calls.clear();
        ASSERT_TRUE(w.write(target, 1));
        std::ifstream before_in(target, std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(before_in), std::istreambuf_iterator<char>()};

        watched = dir;
        corrupt_writes = true;
        EXPECT_FALSE(w.write(target, 2));
        corrupt_writes = false;
        watched.clear();

        std::ifstream after_in(target, std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(after_in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(after, before);
        for (const Call& c : calls)
            EXPECT_NE(c.op, "rename") << c.path;
        // Nothing is left beside it.
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            closedir(d);
        }
        EXPECT_EQ(names, std::vector<std::string>{w.name});
        std::remove(target.c_str());
    }
    // A packed file read back unpacks to the old stream.
    const std::vector<uint8_t> old_game = noise(4000, 1);
    target = dir + "/dravnor.sav";
    ASSERT_TRUE(write_packed_file_safely(target.c_str(), old_game));
    corrupt_writes = true;
    watched = dir;
    EXPECT_FALSE(write_packed_file_safely(target.c_str(), noise(4000, 2)));
    watched.clear();
    corrupt_writes = false;
    std::vector<uint8_t> back;
    ASSERT_TRUE(read_packed_file(target.c_str(), old_game.size(), back));
    EXPECT_EQ(back, old_game);
}

}  // namespace
