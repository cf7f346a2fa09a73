// The library's packed-file format made in memory, so that the game can write the file
// itself and see every failure of the disk.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

// The library's LZSS (state/lzss_window.h); a match's length less 3 is kept in 4 bits.
#include "state/lzss_window.h"

// The whole content of a packed file holding the stream: the "slh!" signature, then the
// stream compressed as the library's packed files are (LZSS over a 4096-byte window).
std::vector<uint8_t> pack_stream(const std::vector<uint8_t>& stream);
