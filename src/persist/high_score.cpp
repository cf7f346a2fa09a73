// "hiscore.dat": a packed stream of the 20 bytes of the holder's name and the score as a
// signed 32-bit little-endian number.
#include "persist/high_score.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "devices/data_files.h"
#include "devices/kept_file.h"
#include "persist/packed_file.h"
#include "state/game_state.h"
#include "state/le_bytes.h"
#include "state/shown_text.h"

namespace {

// The stored name is as long as the game's own array; the assertion below stops the build if that
// size changes, since the file's layout would change with it.
constexpr int NAME_BYTES = sizeof(game.high_score_name);
constexpr size_t FILE_BYTES = HIGH_SCORE_STREAM_BYTES;
static_assert(FILE_BYTES == NAME_BYTES + 4, "the holder's name and the score");
constexpr const char* DEFAULT_HOLDER = "Sir Gorvil";
constexpr int32_t DEFAULT_SCORE = 121;

struct Record {
    char name[NAME_BYTES];
    int32_t score;
};

std::string file_or_default(const char* filename) { return filename ? std::string(filename) : high_score_path(); }

// The game font holds the printable ASCII characters only.
bool name_shows(const char* name)
{
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned they fail the second.
    for (const char* c = name; *c; ++c)
        if (*c < ' ' || *c > '~')
            return false;
    return true;
}

// Reads the file into r; a file that reads but holds no sound record counts as damaged.
FileRead read_record(const char* path, Record& r)
{
    std::vector<uint8_t> bytes;
    const FileRead status = read_packed_file_status(path, FILE_BYTES, bytes);
    if (status != FileRead::ok)
        return status;
    // The read already reports a stream longer than 24 bytes as damaged; this catches the shorter
    // ones before the fixed offsets below are used.
    if (bytes.size() != FILE_BYTES)
        return FileRead::damaged;
    std::memcpy(r.name, bytes.data(), NAME_BYTES);
    // The file's name may fill all 20 bytes without a terminator, and name_shows walks to the
    // first zero.
    r.name[NAME_BYTES - 1] = '\0';
    if (!name_shows(r.name))
        return FileRead::damaged;
    r.score = static_cast<int32_t>(get_le32(bytes.data() + NAME_BYTES));
    return FileRead::ok;
}

bool write_record(const char* path, const Record& r)
{
    // All 20 name bytes go out, so the record must start zeroed, as the callers' records do, to
    // leave no stray bytes after the name.
    std::vector<uint8_t> bytes(r.name, r.name + NAME_BYTES);
    put_le32(bytes, static_cast<uint32_t>(r.score));
    return write_packed_file_safely(path, bytes);
}

Record game_record()
{
    Record r = {};
    std::snprintf(r.name, sizeof r.name, "%s", game.high_score_name);
    r.score = game.high_score;
    return r;
}

void take_record(const Record& r)
{
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "%s", r.name);
    game.high_score = r.score;
}

}  // namespace

void read_high_score(const char* filename)
{
    Record r = {};
    // A failed read may have filled in the name already, so both fields are set again here.
    if (read_record(file_or_default(filename).c_str(), r) != FileRead::ok) {
        std::snprintf(r.name, sizeof r.name, "%s", DEFAULT_HOLDER);
        r.score = DEFAULT_SCORE;
    }
    take_record(r);
}

KeepResult keep_high_score_within(int score, const char* holder, int wait_ms, const char* filename)
{
    const std::string path = file_or_default(filename);
    // Held until the function returns, so no other copy of the game that takes the lock can change
    // the file between the reading and the replacing.
    const FolderLock lock(path.c_str(), wait_ms);
    if (lock.busy())
        return KeepResult::lock_busy;
    Record now = {};
    const FileRead status = read_record(path.c_str(), now);
    // The file may hold a better score that cannot be seen, so it is not overwritten.
    if (status == FileRead::unreadable || status == FileRead::not_regular) {
        std::fprintf(stderr, "dravnor: %s: the high score is not kept, the file %s and is left as it is\n",
                     shown_text(path).c_str(),
                     status == FileRead::unreadable ? "cannot be read" : "is not a regular file");
        return KeepResult::failed;
    }
    Record mine = {};
    std::snprintf(mine.name, sizeof mine.name, "%s", holder);
    mine.score = score;
    // A missing or damaged file holds nothing: the best the game knows goes in.
    Record best = score > game.high_score ? mine : game_record();
    if (status == FileRead::ok) {
        // A tie goes to the file: with 500 stored, a score of 500 leaves the old holder, and the
        // game takes over the file's record, which another copy may have written. A score of 501
        // replaces it.
        if (score <= now.score) {
            take_record(now);
            return KeepResult::kept;
        }
        best = mine;
    }
    std::string target;
    // Asked before a damaged file is set aside, so a refusal leaves the folder as it was.
    const std::string refused = file_to_replace(path.c_str(), target);
    if (!refused.empty()) {
        std::fprintf(stderr, "dravnor: %s: the high score is not kept: %s; the file is left as it is\n",
                     shown_text(path).c_str(), shown_text(refused).c_str());
        return KeepResult::failed;
    }
    if (status == FileRead::damaged) {
        // Kept beside the file itself (a link of the player's stays a link, as the writes go
        // through it), no more of it than the largest high score the game writes.
        SetAside aside;
        // The write below destroys the damaged bytes, so it goes ahead only once they are kept.
        // For a 24-byte stream the limit is 4 + 24 + 3 = 31 bytes.
        const std::string why = set_aside_damaged_file(path.c_str(), largest_packed_file(FILE_BYTES), aside);
        if (!why.empty()) {
            std::fprintf(stderr, "dravnor: %s: damaged, and it could not be kept as .bad (%s)\n",
                         shown_text(path).c_str(), shown_text(why).c_str());
            return KeepResult::failed;
        }
        // The file was longer than what was kept: of a 100-byte file, for example, at most 31
        // bytes remain, and the message gives both lengths.
        if (aside.was > static_cast<long long>(aside.bytes))
            std::fprintf(stderr, "dravnor: %s: damaged; its first %zu of %lld bytes kept as %s, and replaced\n",
                         shown_text(path).c_str(), aside.bytes, aside.was, shown_text(aside.kept).c_str());
        else
            std::fprintf(stderr, "dravnor: %s: damaged; kept as %s and replaced\n", shown_text(path).c_str(),
                         shown_text(aside.kept).c_str());
    }
    // A folder that cannot be locked only brings a warning, and the score is still written; a lock
    // held by another copy has already returned lock_busy above.
    if (!lock.locked())
        std::fprintf(stderr, "dravnor: %s: its folder could not be locked\n", shown_text(path).c_str());
    // The game takes the record before the write, so it has the new best for this run even when
    // the disk fails.
    take_record(best);
    if (!write_record(path.c_str(), best)) {
        std::fprintf(stderr, "dravnor: %s: the high score could not be written\n", shown_text(path).c_str());
        return KeepResult::failed;
    }
    return KeepResult::kept;
}

bool keep_high_score(int score, const char* holder, const char* filename)
{
    // The negative wait blocks until the lock is free, so a caller here needs only success or
    // failure.
    return keep_high_score_within(score, holder, -1, filename) == KeepResult::kept;
}
