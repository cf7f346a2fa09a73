// grid_layout.h: lays rendered glyphs out as the picture grid that `dat -t FONT` imports.
#pragma once

#include "bmp8.h"
#include "render.h"

#include <vector>

// Boxes framed by palette index 255 (background 0, ink 1), 16 to a band, in the glyphs' order.
PalettedPicture lay_out_grid(const std::vector<Glyph>& glyphs, int cell_height);
