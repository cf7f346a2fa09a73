// Checks of boxes drawn on the test display: outlines and text placed pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/text.h"

// The display's black (its white is the game's own, display/text.h), and what it held before
// the box: a dark blue.
int black();
int backdrop();

// The display's pixel.
int shown(int x, int y);

struct Text {
    std::string text;
    int x, y;
};

// Whether the pixels of the given colour in the region (x0, y0, w, h) of the display are
// exactly those of the texts drawn there in the library font.
::testing::AssertionResult region_shows(int x0, int y0, int w, int h, const std::vector<Text>& texts, int colour);

// A text centred on x (as textout_centre places it), checked with a margin of 4 pixels. A text
// at the top of a box shares its first row with the box's frame, so that row is left out.
::testing::AssertionResult centred_text_shown(const std::string& text, int centre_x, int y, int colour,
                                              bool on_top_edge = false);

// The outline of a w x h box at (x, y) on the display: transparent cut corners with a white
// pixel diagonally inside, white edges, the backdrop just outside, black inside.
void expect_box_at(int x, int y, int w, int h);
