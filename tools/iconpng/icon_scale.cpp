// icon_scale.cpp: nearest-neighbour scaling of a masked picture onto a square icon.
#include "icon_scale.h"

#include <algorithm>

// Walks the icon's pixels and looks up the source pixel for each, so enlarging leaves no gaps and
// shrinking just skips pixels. Pixels that fall beside the picture or on the mask colour keep the
// value resize gave them.
RgbaPicture scale_icon(const Image& picture, int size)
{
    RgbaPicture icon;
    icon.width = size;
    icon.height = size;
    icon.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const int side = std::max(picture.width, picture.height);
    const int left = (side - picture.width) / 2;
    const int top = (side - picture.height) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The square's pixel under this icon pixel's centre.
            const int sx = static_cast<int>((2L * x + 1) * side / (2L * size)) - left;
            // With a 16 by 10 picture and size 32, top is 3: row 6 gives 13 * 16 / 64 = 3, the
            // picture's row 0, while row 5 gives 2 - 3 = -1 and is skipped.
            const int sy = static_cast<int>((2L * y + 1) * side / (2L * size)) - top;
            Rgba& out = icon.pixels[static_cast<std::size_t>(y * size + x)];
            if (sx < 0 || sy < 0 || sx >= picture.width || sy >= picture.height)
                continue;
            const Rgb& p = picture.at(sx, sy);
            if (p.r == 255 && p.g == 0 && p.b == 255)
                continue;
            out = {p.r, p.g, p.b, 255};
        }
    }
    return icon;
}
