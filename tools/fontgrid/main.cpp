// main.cpp: fontgrid command line: `fontgrid -o grid.bmp settings.txt` lays the glyphs out in
// boxes framed by palette index 255 (background 0, ink 1), 16 boxes to a band: the tab's
// (blank), then the printable characters from space on. The font script that `dat` reads
// gives the first box to character 9 and the rest to 32 to 126.
#include "bmp8.h"
#include "grid_layout.h"
#include "render.h"
#include "settings.h"

#include <iostream>

int main(int argc, char** argv)
{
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
    // The tab's box (character 9) comes first: the space's, blank, so that a tab in a text
    // (the Harp's message) is drawn as a space instead of the library's '^' for a missing glyph.
    glyphs.insert(glyphs.begin(), glyphs.front());
    if (!write_bmp8(lay_out_grid(glyphs, s.cell_height), argv[2], error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return 0;
}
