// render.h: rasterises the printable ASCII glyphs of a face into 1-bit cells of equal height.
#pragma once

#include "settings.h"

#include <cstdint>
#include <string>
#include <vector>

struct Glyph {
    int code = 0;
    int width = 0;                  // cell width = advance in pixels
    std::vector<std::uint8_t> ink;  // width x cell_height, row-major, 1 where inked
};

// Renders characters 32..126 in order. Fails with a message naming the characters
// whose ink leaves the allowed rows (so that lines drawn close together never touch).
bool render_glyphs(const FontSettings& s, std::vector<Glyph>& out, std::string& error);
