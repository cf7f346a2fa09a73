// The castle's map as the build draws the shipped one's (tools/shotpng), with the route of the
// proof drawn over it: a green line from room to room in the order the knight passed them.
#pragma once

#include <string>
#include <vector>

#include "castle/castle_model.h"

// Draws every storey of the castle, one under the other, into one PNG at `path`, the rooms as
// a new game finds them. "" or what failed.
std::string draw_route_map(const castlec::Castle& castle, const std::vector<int>& route, const std::string& path);
