// The castle's own lines outside its rooms: the header, the places the rules name, the items
// and the monsters (docs/castle-format.md).
#pragma once

#include <string>

#include "castle/castle_model.h"
#include "castle/diagnostics.h"

namespace castlec {

// Takes one line outside a room when its first word is one of the castle's own; false when
// it is none (the caller reports it). Errors go to `diagnostics` at `where`.
bool parse_castle_line(const std::string& line, const SourceLine& where, Castle& castle, Diagnostics& diagnostics);

// After every source is read: each part written once, every item and monster placed, every
// place in a room the castle defines. Fills the record's derived fields (flags, pictures,
// kinds, rooms used).
void check_castle_parts(Castle& castle, Diagnostics& diagnostics);

}  // namespace castlec
