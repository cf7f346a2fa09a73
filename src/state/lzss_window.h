// The window of the library's LZSS, as its packed files use it.
#pragma once

// A window of 4096 bytes, into which the first byte goes at position 4078; a match copies 3
// to 18 bytes from the window. The library's unpacker sets only the window's first 4078 bytes
// (to zero) before it starts.
constexpr int LZSS_WINDOW = 4096;
constexpr int LZSS_MIN_MATCH = 3;
constexpr int LZSS_MAX_MATCH = 18;
constexpr int LZSS_START = LZSS_WINDOW - LZSS_MAX_MATCH;
