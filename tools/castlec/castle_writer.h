// Writing "dravnor.dat": the 84 room records as a packed file of the library.
#pragma once

#include <string>
#include <vector>

#include "castle_model.h"

namespace castlec {

// The 616-byte records of rooms 1..84 in file order.
std::vector<unsigned char> castle_bytes(const Castle& castle);

// Writes the bytes packed to `path` through a temporary file, so a failed run leaves no
// output. Returns an empty string, or what went wrong.
std::string write_packed(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace castlec
