// Writing "dravnor.dat", the 84 room records as a packed file of the library, and "castle.dat".
#pragma once

#include <string>
#include <vector>

#include "castle_model.h"

namespace castlec {

// The 616-byte records of rooms 1..84 in file order; a room slot the castle leaves unused is
// all wall, without text or exits.
std::vector<unsigned char> castle_bytes(const Castle& castle);

// The bytes of castle.dat: the castle's record (state/castle_codec.h).
std::vector<unsigned char> record_bytes(const Castle& castle);

// Writes the bytes as they are to `path` through a temporary file. Returns an empty string,
// or what went wrong.
std::string write_plain_file(const std::string& path, const std::vector<unsigned char>& bytes);

// Writes the bytes packed to `path` through a temporary file, so a failed run leaves no
// output. Returns an empty string, or what went wrong.
std::string write_packed(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace castlec
