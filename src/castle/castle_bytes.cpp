// Room records: 19 rows of 25 tile bytes, 5 text lines of 27 bytes (NUL-padded), 6 exit bytes.
#include "castle/castle_bytes.h"

#include "state/castle_codec.h"

namespace castlec {

// Each room takes 19 * 25 + 5 * 27 + 6 = 616 bytes, so room n starts at byte (n - 1) * 616.
std::vector<unsigned char> castle_bytes(const Castle& castle)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(ROOMS * RECORD_BYTES);
    CastleRoom unused;
    unused.rows.fill(std::string(COLS, 'c'));
    for (int n = 1; n <= ROOMS; ++n) {
        const CastleRoom& room = castle.room(n).defined ? castle.room(n) : unused;
        // Reads COLS characters by index, so a row must already be that long.
        for (const std::string& row : room.rows)
            for (int c = 0; c < COLS; ++c)
                bytes.push_back(static_cast<unsigned char>(row[c]));
        // A 3-character line is followed by 24 NULs; a line of 27 or more is cut there and has no
        // NUL.
        for (const std::string& line : room.text)
            for (int i = 0; i < TEXT_BYTES; ++i)
                bytes.push_back(i < static_cast<int>(line.size()) ? static_cast<unsigned char>(line[i]) : 0);
        for (int exit : room.exits)
            bytes.push_back(static_cast<unsigned char>(exit));
    }
    return bytes;
}

std::vector<unsigned char> record_bytes(const Castle& castle) { return castle_record_bytes(castle.record); }

}  // namespace castlec
