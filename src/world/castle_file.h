// The castle file: 84 room records read through the library's packed stream.
#pragma once

#include <string>

constexpr int ROOM_RECORD_BYTES = 616;
constexpr int TEXT_LINE_BYTES = 27;  // 26 kept, the last one dropped

#include <vector>

// Fills tiles, texts and exits of all rooms from the file and clears every visited flag.
// Empty on success; otherwise what is wrong, and the rooms are left as they were.
std::string load_castle(const char* filename);

// The whole castle: the rooms from the bytes of dravnor.dat unpacked and the castle's record
// (state/castle_record.h) from the bytes of castle.dat, both checked before either changes;
// the record's identity is then the hash of both. Empty on success; otherwise what is wrong
// (naming the file), and the rooms and the record are left as they were.
std::string load_castle_bytes(const std::vector<unsigned char>& rooms, const std::vector<unsigned char>& record);

// The same from the files: the rooms' packed file and "castle.dat" in the same folder.
std::string load_whole_castle(const std::string& rooms_path);

// The path of the castle's record beside its rooms' file.
inline std::string castle_record_path(const std::string& rooms_path)
{
    const std::size_t slash = rooms_path.rfind('/');
    return (slash == std::string::npos ? std::string() : rooms_path.substr(0, slash + 1)) + "castle.dat";
}

// The unpacked bytes of a packed rooms' file, at most `limit` of them; false when it cannot
// be opened as a packed file.
bool read_packed_bytes(const char* path, std::vector<unsigned char>& out, std::size_t limit);
