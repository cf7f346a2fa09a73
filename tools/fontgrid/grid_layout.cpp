// grid_layout.cpp: the glyph boxes of the font grid, framed by the border colour.
#include "grid_layout.h"

#include <algorithm>

namespace {

// Measures the bands first, so that the picture can be created filled with the border colour, then
// cuts each glyph's box out of it. The frame is simply what no box overwrites, so both passes must
// advance by the same width + 1 and cell_height + 1.
constexpr int kPerBand = 16;
constexpr std::uint8_t kBorder = 255;
constexpr std::uint8_t kInk = 1;

}  // namespace

PalettedPicture lay_out_grid(const std::vector<Glyph>& glyphs, int cell_height)
{
    PalettedPicture pic;
    // Rounds up: 96 glyphs make 6 bands, 97 make 7.
    const int bands = (static_cast<int>(glyphs.size()) + kPerBand - 1) / kPerBand;
    for (int b = 0; b < bands; ++b) {
        // The 1 is the left border; glyphs 8 and 6 wide then give 1 + 9 + 7 = 17.
        int w = 1;
        for (int i = b * kPerBand; i < std::min<int>((b + 1) * kPerBand, static_cast<int>(glyphs.size())); ++i)
            w += glyphs[static_cast<std::size_t>(i)].width + 1;
        pic.width = std::max(pic.width, w);
    }
    // Bands share their border rows, boxes in a band share their border columns.
    pic.height = bands * (cell_height + 1) + 1;
    // To the right of a band narrower than the widest, this fill remains.
    pic.index.assign(static_cast<std::size_t>(pic.width * pic.height), kBorder);
    pic.rgb[kInk] = {255, 255, 255};
    pic.rgb[kBorder] = {255, 255, 0};

    int x0 = 0, y0 = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (i > 0 && i % kPerBand == 0) {
            x0 = 0;
            y0 += cell_height + 1;
        }
        const Glyph& g = glyphs[i];
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < g.width; ++x)
                pic.index[static_cast<std::size_t>((y0 + 1 + y) * pic.width + x0 + 1 + x)] =
                    g.ink[static_cast<std::size_t>(y * g.width + x)] ? kInk : 0;
        x0 += g.width + 1;
    }
    return pic;
}
