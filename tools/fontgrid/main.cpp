// main.cpp: fontgrid command line: `fontgrid -o grid.bmp settings.txt` lays the glyphs out in
// boxes framed by palette index 255 (background 0, ink 1), 16 boxes to a band, from space on.
#include "bmp8.h"
#include "render.h"
#include "settings.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr int kPerBand = 16;
constexpr std::uint8_t kBorder = 255;
constexpr std::uint8_t kInk = 1;

PalettedPicture lay_out(const std::vector<Glyph>& glyphs, int cell_height) {
    PalettedPicture pic;
    const int bands = (static_cast<int>(glyphs.size()) + kPerBand - 1) / kPerBand;
    for (int b = 0; b < bands; ++b) {
        int w = 1;
        for (int i = b * kPerBand; i < std::min<int>((b + 1) * kPerBand, static_cast<int>(glyphs.size())); ++i)
            w += glyphs[static_cast<std::size_t>(i)].width + 1;
        pic.width = std::max(pic.width, w);
    }
    // Bands share their border rows, boxes in a band share their border columns.
    pic.height = bands * (cell_height + 1) + 1;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "-o") {
        std::cerr << "usage: fontgrid -o grid.bmp settings.txt\n";
        return 1;
    }
    FontSettings s;
    std::string error;
    std::vector<Glyph> glyphs;
    if (!read_settings(argv[3], s, error) || !render_glyphs(s, glyphs, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    if (!write_bmp8(lay_out(glyphs, s.cell_height), argv[2], error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return 0;
}
