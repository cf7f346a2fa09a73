// Reading "dravnor.dat". Every record is read into a scratch copy and checked before any
// room of the running game changes.
#include "world/castle_file.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "state/castle_codec.h"
#include "state/game_state.h"

namespace {

// The bytes of a room record, read in order; the end of the stream ends the record.
struct ByteStream {
    const unsigned char* at;
    const unsigned char* end;
};

// Reads one byte; false at the end of the stream.
bool read_byte(ByteStream& f, char& out)
{
    if (f.at == f.end)
        return false;
    out = static_cast<char>(*f.at++);
    return true;
}

// Takes 19 * 25 tile bytes, 5 * 27 text bytes and 6 exits, 616 in all (ROOM_RECORD_BYTES). On
// false the room is partly filled, so callers pass a scratch copy.
bool read_room(ByteStream& f, Room& room)
{
    room.visited = 0;
    for (int r = 0; r < ROOM_ROWS; ++r) {
        for (int c = 0; c < ROOM_COLS; ++c)
            if (!read_byte(f, room.tiles[r][c]))
                return false;
        room.tiles[r][ROOM_COLS] = '\0';
    }
    for (int l = 0; l < TEXT_LINES; ++l) {
        for (int c = 0; c < TEXT_WIDTH; ++c)
            if (!read_byte(f, room.text[l][c]))
                return false;
        // The 27th byte of each line must still be consumed, or every later field would be read
        // one byte out of step.
        char dropped;
        if (!read_byte(f, dropped))
            return false;
    }
    for (int s = 0; s < EXIT_SLOTS; ++s) {
        char exit;
        if (!read_byte(f, exit))
            return false;
        // Exits are signed here: a byte of 200 becomes -56, which rooms_from_bytes refuses as
        // negative.
        room.exits[s] = static_cast<int8_t>(exit);
    }
    return true;
}

// Fills `scratch` from the bytes of the rooms' file; empty, or what is wrong.
std::string rooms_from_bytes(const std::vector<unsigned char>& bytes, Room (&scratch)[ROOM_COUNT])
{
    char why[160];
    // Bytes after the last room record are never looked at.
    ByteStream f{bytes.data(), bytes.data() + bytes.size()};
    for (int i = 0; i < ROOM_COUNT; ++i) {
        if (!read_room(f, scratch[i])) {
            std::snprintf(why, sizeof why, "the file is too short: room %d is incomplete (%d bytes are needed)", i + 1,
                          ROOM_COUNT * ROOM_RECORD_BYTES);
            return why;
        }
        for (int s = 0; s < EXIT_SLOTS; ++s) {
            const int exit = scratch[i].exits[s];
            if (exit < 0 || exit > ROOM_COUNT) {
                // The cast back to unsigned reports the byte as the file has it, 200 rather than
                // -56.
                std::snprintf(why, sizeof why, "room %d, exit slot %d leads to room %d, which does not exist", i + 1, s,
                              static_cast<unsigned char>(scratch[i].exits[s]));
                return why;
            }
        }
    }
    return "";
}

// A plain file's bytes, at most `limit`; false when it cannot be read.
bool read_plain_bytes(const char* path, std::vector<unsigned char>& out, std::size_t limit)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    out.clear();
    int c;
    // Reads up to limit + 1 bytes, so a file that is too long shows by its size: with a limit of
    // 1968 it gives 1969 bytes instead of passing for an exact fit.
    while (out.size() <= limit && (c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<unsigned char>(c));
    // fgetc returns EOF for an error as well as for the end; only ferror tells them apart, and it
    // must be asked before the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

}  // namespace

bool read_packed_bytes(const char* path, std::vector<unsigned char>& out, std::size_t limit)
{
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f)
        return false;
    out.clear();
    int c;
    // The size is tested first, so no byte beyond `limit` is read. A stream that ends early still
    // returns true; rooms_from_bytes then finds the shortage.
    while (out.size() < limit && (c = pack_getc(f)) != EOF)
        out.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    return true;
}

std::string load_castle(const char* filename)
{
    // Static because 84 rooms take some 50 KB of stack. What a failed load leaves here does no
    // harm, since a successful one sets every field again.
    static Room scratch[ROOM_COUNT];
    std::vector<unsigned char> bytes;
    if (!read_packed_bytes(filename, bytes, ROOM_COUNT * ROOM_RECORD_BYTES))
        return "the file cannot be opened as a packed file";
    const std::string why = rooms_from_bytes(bytes, scratch);
    if (!why.empty())
        return why;
    std::memcpy(game.rooms, scratch, sizeof scratch);
    return "";
}

std::string load_castle_bytes(const std::vector<unsigned char>& rooms, const std::vector<unsigned char>& record)
{
    static Room scratch[ROOM_COUNT];
    std::string why = rooms_from_bytes(rooms, scratch);
    if (!why.empty())
        return "dravnor.dat: " + why;
    CastleRecord r{};
    why = castle_record_from_bytes(record.data(), record.size(), r);
    if (!why.empty())
        return "castle.dat: " + why;
    // Only the 84 * 616 = 51744 bytes that were parsed count towards the identity, so trailing
    // bytes do not change it. The range is valid because rooms_from_bytes has succeeded, which
    // takes at least that many.
    const std::vector<unsigned char> used(rooms.begin(), rooms.begin() + ROOM_COUNT * ROOM_RECORD_BYTES);
    r.identity = castle_identity(used, record);
    // Both parts have passed their checks by now, so rooms and record change together or not at
    // all.
    std::memcpy(game.rooms, scratch, sizeof scratch);
    castle = r;
    return "";
}

std::string load_whole_castle(const std::string& rooms_path)
{
    std::vector<unsigned char> rooms, record;
    if (!read_packed_bytes(rooms_path.c_str(), rooms, ROOM_COUNT * ROOM_RECORD_BYTES))
        return "dravnor.dat: the file cannot be opened as a packed file";
    if (!read_plain_bytes(castle_record_path(rooms_path).c_str(), record, CASTLE_RECORD_FILE_BYTES))
        return "castle.dat: the file cannot be read";
    return load_castle_bytes(rooms, record);
}
