// The knight's icon, scaled from his sprite by the rule the desktop icons are drawn with:
// nearest neighbour, each icon pixel taking the sprite pixel under its centre.
#include "display/window_icon.h"

#include <allegro.h>

#include "devices/desktop.h"
#include "display/resources.h"
#include "state/facing_frames.h"

std::vector<uint32_t> knight_icon()
{
    std::vector<uint32_t> out;
    BITMAP* sheet = object_bitmap(OBJ_PLAYER_SHEET);
    if (!sheet || sheet->w < TILE || sheet->h < TILE * (FACING_DOWN_FRAME + 1))
        return out;
    const int top = TILE * FACING_DOWN_FRAME;
    const int mask = bitmap_mask_color(sheet);
    for (int size : ICON_SIZES) {
        out.push_back(static_cast<uint32_t>(size));
        out.push_back(static_cast<uint32_t>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int sx = (2 * x + 1) * TILE / (2 * size), sy = (2 * y + 1) * TILE / (2 * size);
                const int p = getpixel(sheet, sx, top + sy);
                const int depth = bitmap_color_depth(sheet);
                out.push_back(p == mask ? 0u
                                        : 0xff000000u | static_cast<uint32_t>(getr_depth(depth, p)) << 16 |
                                              static_cast<uint32_t>(getg_depth(depth, p)) << 8 |
                                              static_cast<uint32_t>(getb_depth(depth, p)));
            }
    }
    return out;
}
