// A recording as a record, and its file: what the game took from outside, never its state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "devices/clock.h"

// Key state against the poll count: from poll `poll` on, `key` is down or up.
struct KeyChange {
    int32_t poll;
    uint8_t key;
    uint8_t down;
};

// A character the game read from the key buffer at poll `poll`.
struct TypedChar {
    int32_t poll;
    uint8_t code;
};

struct Recording {
    uint32_t castle_sum = 0;       // CRC-32 of the dravnor.dat the game was played on
    uint32_t seed = 0;             // the seed of the game's random source
    int32_t polls = 0;             // keyboard polls taken after poll 0, the first sample
    std::vector<KeyChange> keys;   // in poll order; every key starts up
    std::vector<TypedChar> chars;  // in poll order
    std::vector<bool> ticks;       // one bit per pass: true when the monster timer had ticked
};

constexpr int RECORDING_VERSION = 1;

// The longest play a recording may hold: 100 hours of polls, a poll at most every
// WAIT_POLL_MS (a pass polls once and rests longer). Counts past this are refused.
constexpr int32_t MAX_RECORDING_POLLS = 100 * 3600 * (1000 / WAIT_POLL_MS);

// CRC-32 (the zlib polynomial) of a run of bytes.
uint32_t crc32_of(const unsigned char* bytes, size_t length);
// CRC-32 of a whole file; false when it cannot be read.
bool crc32_of_file(const char* path, uint32_t& sum);

std::vector<unsigned char> encode_recording(const Recording& rec);
// Empty when the bytes are a complete, undamaged recording (then in `rec`), else the fault.
std::string decode_recording(const std::vector<unsigned char>& bytes, Recording& rec);

// Reads a recording and checks that it was made on the castle with this checksum.
// Empty on success, else the fault in words; `rec` is left alone on a fault.
std::string read_recording_file(const char* path, uint32_t castle_sum, Recording& rec);
// Writes the whole recording as the file path through the kept files' writer (replace_file in
// devices/kept_file.h); false when that failed, the old file then as it was.
bool write_recording_file(const char* path, const Recording& rec);
