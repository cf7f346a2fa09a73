// Whole packed files of the library: read with a length limit, written so that a crash or a
// full disk never leaves a half-written file in place of a good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the unpacked stream of a packed file. False when the file cannot be opened as a
// packed file or its stream is longer than max_bytes; bytes then holds what was read.
bool read_packed_file(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes);

// Writes the bytes as a packed file beside the old one ("<path>.new"), reads it back, flushes
// it to the disk and only then moves it over path. False when any step fails: path is then
// as it was and the new file is gone.
bool write_packed_file_safely(const char* path, const std::vector<uint8_t>& bytes);
