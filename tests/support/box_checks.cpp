// Checks of boxes drawn on the test display: outlines and text placed pixel for pixel.
#include "support/box_checks.h"

#include <allegro.h>

#include "support/headless.h"

int black() { return makecol(0, 0, 0); }

int backdrop() { return makecol(0, 0, 120); }

int shown(int x, int y) { return getpixel(test_display(), x, y); }

// Whether the pixels of the given colour in the region (x0, y0, w, h) of the display are
// exactly those of the texts drawn there in the library font.
::testing::AssertionResult region_shows(int x0, int y0, int w, int h, const std::vector<Text>& texts, int colour)
{
    BITMAP* expected = create_bitmap(w, h);
    clear_to_color(expected, makecol(0, 0, 0));
    for (const Text& t : texts)
        textout_ex(expected, font, t.text.c_str(), t.x - x0, t.y - y0, colour, -1);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((getpixel(expected, x, y) == colour) != (shown(x0 + x, y0 + y) == colour))
                ++wrong;
    destroy_bitmap(expected);
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ";
}

// A text centred on x (as textout_centre places it), checked with a margin of 4 pixels. A text
// at the top of a box shares its first row with the box's frame, so that row is left out.
::testing::AssertionResult centred_text_shown(const std::string& text, int centre_x, int y, int colour,
                                              bool on_top_edge)
{
    const int length = text_length(font, text.c_str());
    const int x = centre_x - length / 2;
    const int y0 = on_top_edge ? y + 1 : y - 4;
    return region_shows(x - 4, y0, length + 8, y + text_height(font) + 4 - y0, {{text, x, y}}, colour);
}

// The outline of a w x h box at (x, y) on the display: transparent cut corners with a white
// pixel diagonally inside, white edges, the backdrop just outside, black inside.
void expect_box_at(int x, int y, int w, int h)
{
    SCOPED_TRACE(::testing::Message() << "box " << w << "x" << h << " at " << x << "," << y);
    EXPECT_EQ(shown(x, y), backdrop());
    EXPECT_EQ(shown(x + w - 1, y), backdrop());
    EXPECT_EQ(shown(x + w - 1, y + h - 1), backdrop());
    EXPECT_EQ(shown(x, y + h - 1), backdrop());
    EXPECT_EQ(shown(x + 1, y + 1), makecol(255, 255, 255));
    EXPECT_EQ(shown(x + w - 2, y + h - 2), makecol(255, 255, 255));
    EXPECT_EQ(shown(x, y + h / 2), makecol(255, 255, 255));
    EXPECT_EQ(shown(x + w - 1, y + h / 2), makecol(255, 255, 255));
    EXPECT_EQ(shown(x + w / 2, y + h - 1), makecol(255, 255, 255));
    EXPECT_EQ(shown(x - 1, y + h / 2), backdrop());
    EXPECT_EQ(shown(x + w, y + h / 2), backdrop());
    EXPECT_EQ(shown(x + w / 2, y - 1), backdrop());
    EXPECT_EQ(shown(x + w / 2, y + h), backdrop());
    EXPECT_EQ(shown(x + 2, y + h - 3), makecol(0, 0, 0));
}
