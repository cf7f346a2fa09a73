// bitmap_png.cpp: reading the pixels of the library's bitmaps back as colours.
#include "bitmap_png.h"

#include <allegro.h>

// Reads Allegro bitmaps pixel by pixel, either into an RgbaPicture in row order, which save_png
// hands to write_png, or into block averages that shrink_blit puts on another bitmap. Raw pixel
// values are split by the depth of the bitmap they came from, as one number means different
// colours at different depths.
RgbaPicture picture_of(BITMAP* bitmap)
{
    RgbaPicture picture;
    picture.width = bitmap->w;
    picture.height = bitmap->h;
    picture.pixels.resize(static_cast<std::size_t>(bitmap->w) * static_cast<std::size_t>(bitmap->h));
    const int depth = bitmap_color_depth(bitmap);
    for (int y = 0; y < bitmap->h; ++y)
        for (int x = 0; x < bitmap->w; ++x) {
            const int c = getpixel(bitmap, x, y);
            Rgba& out = picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->w) +
                                       static_cast<std::size_t>(x)];
            out.r = static_cast<std::uint8_t>(getr_depth(depth, c));
            out.g = static_cast<std::uint8_t>(getg_depth(depth, c));
            out.b = static_cast<std::uint8_t>(getb_depth(depth, c));
            out.a = 255;
        }
    return picture;
}

bool save_png(BITMAP* bitmap, const std::string& path, std::string& error)
{
    return write_png(picture_of(bitmap), path, error);
}

void shrink_blit(BITMAP* source, int sx, int sy, int sw, int sh, BITMAP* target, int dx, int dy, int dw, int dh)
{
    const int depth = bitmap_color_depth(source);
    for (int y = 0; y < dh; ++y) {
        // Each block ends where the next begins, so no source row is skipped or counted twice even
        // when the sizes do not divide: 5 rows into 2 give rows 0-1 and 2-4.
        const int y0 = sy + y * sh / dh, y1 = sy + (y + 1) * sh / dh;
        for (int x = 0; x < dw; ++x) {
            const int x0 = sx + x * sw / dw, x1 = sx + (x + 1) * sw / dw;
            long r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const int c = getpixel(source, xx, yy);
                    r += getr_depth(depth, c);
                    g += getg_depth(depth, c);
                    b += getb_depth(depth, c);
                    ++n;
                }
            // A block is empty where the target is larger than the source; the pixel then keeps
            // its colour and nothing is divided by zero.
            if (n > 0)
                putpixel(target, dx + x, dy + y,
                         makecol_depth(bitmap_color_depth(target), static_cast<int>(r / n), static_cast<int>(g / n),
                                       static_cast<int>(b / n)));
        }
    }
}
