// The white frame of boxes and of the screen's border.
#pragma once

struct BITMAP;

constexpr int BOX_STYLE = 0;
constexpr int BORDER_STYLE = 1;

// A white one-pixel frame with corners cut by one pixel: a box (black inside, magenta
// corners, style 0) or the screen border (style 1). Other styles draw nothing.
void draw_box_frame(BITMAP* target, int w, int h, int style);
