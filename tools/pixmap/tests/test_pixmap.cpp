// pixmap: a small .px text becomes the pixels it draws (images, mirrors, sheets), and the BMP
// file reads back through the library with every colour in place; mistakes name file and line.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bmp24.h"
#include "px_source.h"

namespace {

// Checks the .px parser and the BMP writer against one small drawing. The parser tests look at
// chosen pixels and at exact error texts, and the last test writes the sheet to a temporary file
// and loads it again with Allegro. Expected coordinates and line numbers are tied to this text, so
// adding or moving a line here means updating them.
const char* const SMALL_ART = R"(# two colours and the mask
palette
. 255 0 255
# 10 20 30
R 200 0 0
end
image arrow 3 2
R#.
...
image arrow_back mirror arrow
sheet both arrow arrow_back
)";

bool same(const Rgb& p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b; }

// Starts each call with an empty set of names, so tests do not affect one another. The partial
// result of a failed parse is dropped, which lets callers treat an empty list as failure.
std::vector<Image> parse(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::set<std::string> taken;
    std::vector<Image> images;
    error.clear();
    if (!parse_px(in, "small.px", taken, images, error))
        images.clear();
    return images;
}

TEST(Pixmap, ImagesMirrorsAndSheetsHoldThePixelsTheTextDraws)
{
    std::string error;
    const std::vector<Image> images = parse(SMALL_ART, error);
    ASSERT_EQ(images.size(), 3u) << error;
    const Image& arrow = images[0];
    EXPECT_EQ(arrow.name, "arrow");
    ASSERT_EQ(arrow.width, 3);
    ASSERT_EQ(arrow.height, 2);
    EXPECT_TRUE(same(arrow.at(0, 0), 200, 0, 0));
    EXPECT_TRUE(same(arrow.at(1, 0), 10, 20, 30));  // '#' in a palette is a colour, not a comment
    EXPECT_TRUE(same(arrow.at(2, 0), 255, 0, 255));
    EXPECT_TRUE(same(arrow.at(1, 1), 255, 0, 255));

    const Image& back = images[1];
    // The top row "R#." reads ".#R" after mirroring, so the red pixel moves from x = 0 to x = 2.
    EXPECT_TRUE(same(back.at(2, 0), 200, 0, 0));
    EXPECT_TRUE(same(back.at(0, 0), 255, 0, 255));

    const Image& sheet = images[2];
    ASSERT_EQ(sheet.width, 3);
    ASSERT_EQ(sheet.height, 4);
    EXPECT_TRUE(same(sheet.at(0, 0), 200, 0, 0));
    EXPECT_TRUE(same(sheet.at(2, 2), 200, 0, 0));  // the mirror sits under the original
}

TEST(Pixmap, MistakesNameTheFileAndLine)
{
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"R#.\n", "RX.\n", "small.px:8: character 'X' is not in the palette"},
        {"R#.\n", "R#..\n", "small.px:8: row is 4 characters wide, expected 3"},
        {"mirror arrow\n", "mirror arow\n", "small.px:10: unknown image 'arow'"},
        {"sheet both arrow", "sheet arrow arrow", "small.px:11: duplicate name 'arrow'"},
    };
    for (const auto& c : cases) {
        std::string text = SMALL_ART;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::string error;
        EXPECT_TRUE(parse(text, error).empty()) << c.to;
        EXPECT_EQ(error, c.message);
    }
}

// The sheet is 3 pixels wide, so its 9 bytes per row need 3 bytes of padding. An error in padding,
// row order or channel order would show up as differing pixels.
TEST(Pixmap, TheBmpReadsBackThroughTheLibraryPixelForPixel)
{
    std::string error;
    const std::vector<Image> images = parse(SMALL_ART, error);
    ASSERT_EQ(images.size(), 3u) << error;
    const Image& sheet = images[2];
    const std::string path = testing::TempDir() + "pixmap_test.bmp";
    ASSERT_TRUE(write_bmp24(sheet, path, error)) << error;

    // SYSTEM_NONE starts Allegro without a display or input devices, which is enough for memory
    // bitmaps.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    // Must come before load_bmp, which converts to the current colour depth. At 32 bits each
    // channel keeps its 8 bits, so exact comparison is possible.
    set_color_depth(32);
    BITMAP* bmp = load_bmp(path.c_str(), nullptr);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->w, sheet.width);
    ASSERT_EQ(bmp->h, sheet.height);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const int c = getpixel(bmp, x, y);
            EXPECT_TRUE(same(sheet.at(x, y), getr(c), getg(c), getb(c))) << x << "," << y;
        }
    destroy_bitmap(bmp);
    std::remove(path.c_str());
}

}  // namespace
