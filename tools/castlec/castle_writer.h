// Writing "dravnor.dat", the 84 room records as a packed file of the library, and "castle.dat"
// (their bytes: castle/castle_bytes.h).
#pragma once

#include <string>
#include <vector>

#include "castle/castle_bytes.h"

namespace castlec {

// Writes the bytes as they are to `path` through a temporary file. Returns an empty string,
// or what went wrong.
std::string write_plain_file(const std::string& path, const std::vector<unsigned char>& bytes);

// Writes the bytes packed to `path` through a temporary file, so a failed run leaves no
// output. Returns an empty string, or what went wrong.
std::string write_packed(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace castlec
