// The whole check of a castle: parse the sources, then every check in order.
#pragma once

#include <string>
#include <vector>

#include "castle/castle_model.h"
#include "castle/castle_walks.h"
#include "castle/diagnostics.h"

namespace castlec {

struct CastleSource {
    std::string name;  // used in messages
    std::string text;
};

// Parses the sources into `castle` and checks it. The room checks run only on a castle that
// parsed cleanly, and the walk only on one whose rooms pass, so one mistake does not bury
// itself under its consequences. True when there were no errors; `solution` is then the walk.
bool compile_castle(const std::vector<CastleSource>& sources, Castle& castle, Diagnostics& diagnostics,
                    WalkResult& solution);

// The same up to the walks: the sources parsed, the unused room slots walled, the parts, the
// places and the exits checked. True when there were no errors.
bool compile_castle_rooms(const std::vector<CastleSource>& sources, Castle& castle, Diagnostics& diagnostics);

}  // namespace castlec
