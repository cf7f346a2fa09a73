// The castle file: 84 room records read through the library's packed stream.
#pragma once

#include <string>

constexpr int ROOM_RECORD_BYTES = 616;
constexpr int TEXT_LINE_BYTES = 27;  // 26 kept, the last one dropped

// Fills tiles, texts and exits of all rooms from the file and clears every visited flag.
// Empty on success; otherwise what is wrong, and the rooms are left as they were.
std::string load_castle(const char* filename);
