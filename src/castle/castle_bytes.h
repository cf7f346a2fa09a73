// The bytes of a compiled castle: the rooms of dravnor.dat, unpacked, and castle.dat.
#pragma once

#include <vector>

#include "castle/castle_model.h"

namespace castlec {

// The 616-byte records of rooms 1..84 in file order; a room slot the castle leaves unused is
// all wall, without text or exits.
std::vector<unsigned char> castle_bytes(const Castle& castle);

// The bytes of castle.dat: the castle's record (state/castle_codec.h).
std::vector<unsigned char> record_bytes(const Castle& castle);

}  // namespace castlec
