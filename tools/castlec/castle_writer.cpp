// Room records: 19 rows of 25 tile bytes, 5 text lines of 27 bytes (NUL-padded), 6 exit bytes.
#include "castle_writer.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>

#include "state/castle_codec.h"

namespace castlec {

std::vector<unsigned char> castle_bytes(const Castle& castle)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(ROOMS * RECORD_BYTES);
    CastleRoom unused;
    unused.rows.fill(std::string(COLS, 'c'));
    for (int n = 1; n <= ROOMS; ++n) {
        const CastleRoom& room = castle.room(n).defined ? castle.room(n) : unused;
        for (const std::string& row : room.rows)
            for (int c = 0; c < COLS; ++c)
                bytes.push_back(static_cast<unsigned char>(row[c]));
        for (const std::string& line : room.text)
            for (int i = 0; i < TEXT_BYTES; ++i)
                bytes.push_back(i < static_cast<int>(line.size()) ? static_cast<unsigned char>(line[i]) : 0);
        for (int exit : room.exits)
            bytes.push_back(static_cast<unsigned char>(exit));
    }
    return bytes;
}

std::vector<unsigned char> record_bytes(const Castle& castle) { return castle_record_bytes(castle.record); }

std::string write_plain_file(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return "cannot create " + temp;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return "cannot rename " + temp + " to " + path;
    }
    return "";
}

std::string write_packed(const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return "the Allegro library cannot start";
    const std::string temp = path + ".tmp";
    PACKFILE* f = pack_fopen(temp.c_str(), "wp");
    if (!f)
        return "cannot create " + temp;
    bool ok = true;
    for (unsigned char b : bytes)
        if (pack_putc(b, f) == EOF) {
            ok = false;
            break;
        }
    if (pack_fclose(f) != 0)
        ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return "cannot rename " + temp + " to " + path;
    }
    return "";
}

}  // namespace castlec
