// fontgrid: the game's font settings render all 95 printable characters inside the allowed
// rows, and the grid picture becomes, through the library's own grid reader, a font that
// draws every glyph pixel for pixel as rendered.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "bmp8.h"
#include "grid_layout.h"
#include "render.h"
#include "settings.h"

namespace {

// Renders the game font's glyphs afresh for each test and checks them at three points: the cells
// themselves, the refusal of ink outside the rows, and the picture after a round trip through a
// file and Allegro's font loader. The rendered glyphs are the reference for the last two, so their
// ink is compared with what the renderer reports or what the loaded font draws.
class Fontgrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(read_settings(FONT_SETTINGS, settings, error)) << error;
        ASSERT_TRUE(render_glyphs(settings, glyphs, error)) << error;
    }
    FontSettings settings;
    std::vector<Glyph> glyphs;
};

TEST_F(Fontgrid, EveryPrintableCharacterHasAGlyphInsideTheAllowedRows)
{
    // 126 - 32 + 1 = 95, and the ASSERT stops the test before the loop runs on a wrong count.
    ASSERT_EQ(glyphs.size(), 95u);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        EXPECT_EQ(g.code, int(32 + i));
        EXPECT_GT(g.width, 0) << char(g.code);
        int inked = 0;
        for (int y = 0; y < settings.cell_height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.ink[size_t(y * g.width + x)]) {
                    ++inked;
                    EXPECT_GE(y, settings.ink_top) << char(g.code);
                    EXPECT_LT(y, settings.ink_top + settings.ink_rows) << char(g.code);
                }
        // Compares two truths, so a blank letter fails just as an inked space does.
        EXPECT_EQ(inked == 0, g.code == ' ') << char(g.code);
    }
}

TEST_F(Fontgrid, ASettingThatPushesInkOutOfItsRowsNamesTheFirstCharacterThatLeavesThem)
{
    FontSettings tight = settings;
    tight.ink_rows = 6;
    char first = 0;
    // Predicts the character the renderer must stop at, by scanning the normally rendered glyphs
    // in the same code order for ink below the tightened limit. Once first is set, the loop
    // conditions skip everything after it.
    for (const Glyph& g : glyphs)
        for (int y = tight.ink_top + tight.ink_rows; y < settings.cell_height && !first; ++y)
            for (int x = 0; x < g.width && !first; ++x)
                if (g.ink[size_t(y * g.width + x)])
                    first = char(g.code);
    // If no glyph reached below the limit, the refusal expected next would have no cause.
    ASSERT_NE(first, 0);
    std::vector<Glyph> out;
    std::string error;
    EXPECT_FALSE(render_glyphs(tight, out, error));
    // rfind with position 0 can match only at the start of the message.
    EXPECT_EQ(error.rfind(std::string("character '") + first + "' has ink on cell row", 0), 0u) << error;
}

TEST_F(Fontgrid, TheGridReadsBackAsAFontThatDrawsEveryGlyphAsRendered)
{
    const std::string path = testing::TempDir() + "fontgrid_test.bmp";
    std::string error;
    // The glyphs go in without a box for the tab, because Allegro's grid reader gives the first
    // box to the space, character 32.
    ASSERT_TRUE(write_bmp8(lay_out_grid(glyphs, settings.cell_height), path, error)) << error;

    install_allegro(SYSTEM_NONE, &errno, atexit);
    // Set before the font is loaded and the canvas created, so that both use palette indices and 0
    // is the background.
    set_color_depth(8);
    FONT* font = load_bitmap_font(path.c_str(), nullptr, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(text_height(font), settings.cell_height);
    BITMAP* canvas = create_bitmap(64, settings.cell_height);
    for (const Glyph& g : glyphs) {
        const char text[2] = {char(g.code), 0};
        // The width is asserted first, since the pixel loop below relies on it.
        ASSERT_EQ(text_length(font, text), g.width) << text;
        clear_to_color(canvas, 0);
        // Background -1 draws only the ink, leaving the cleared 0 elsewhere.
        textout_ex(canvas, font, text, 0, 0, 7, -1);
        for (int y = 0; y < settings.cell_height; ++y)
            for (int x = 0; x < g.width; ++x)
                ASSERT_EQ(getpixel(canvas, x, y) != 0, g.ink[size_t(y * g.width + x)] != 0)
                    << "'" << text << "' at " << x << "," << y;
    }
    destroy_bitmap(canvas);
    destroy_font(font);
    std::remove(path.c_str());
}

}  // namespace
