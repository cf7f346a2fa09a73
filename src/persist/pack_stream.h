// The library's packed-file format made in memory, so that the game can write the file
// itself and see every failure of the disk.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

// The library's LZSS: a window of 4096 bytes, into which the first byte goes at position 4078;
// a match copies 3 to 18 bytes, its length less 3 kept in 4 bits.
constexpr int LZSS_WINDOW = 4096;
constexpr int LZSS_MIN_MATCH = 3;
constexpr int LZSS_MAX_MATCH = 18;
constexpr int LZSS_START = LZSS_WINDOW - LZSS_MAX_MATCH;

// The whole content of a packed file holding the stream: the "slh!" signature, then the
// stream compressed as the library's packed files are (LZSS over a 4096-byte window).
std::vector<uint8_t> pack_stream(const std::vector<uint8_t>& stream);
