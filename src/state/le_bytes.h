// Little-endian numbers in byte buffers: the one codec for every binary file the game and its
// build-time tools write or read (saved games, the high score, recordings, BMP pictures).
#pragma once

#include <cstdint>
#include <vector>

// Appends v's low 16 or all 32 bits, lowest byte first. Byte is char or an unsigned byte.
template <typename Byte>
void put_le16(std::vector<Byte>& out, uint32_t v)
{
    for (int i = 0; i < 2; ++i)
        out.push_back(static_cast<Byte>((v >> (8 * i)) & 0xFF));
}

template <typename Byte>
void put_le32(std::vector<Byte>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<Byte>((v >> (8 * i)) & 0xFF));
}

// The number whose bytes start at p, lowest first; the caller has checked they are there.
inline uint32_t get_le16(const unsigned char* p) { return p[0] | (uint32_t(p[1]) << 8); }

inline uint32_t get_le32(const unsigned char* p) { return get_le16(p) | (get_le16(p + 2) << 16); }
