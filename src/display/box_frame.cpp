// The frame around every box and around the screen.
#include <allegro.h>

#include "display/box_frame.h"
#include "display/text.h"

void draw_box_frame(BITMAP* target, int w, int h, int style)
{
    if (style != BOX_STYLE && style != BORDER_STYLE)
        return;
    const int frame = white();
    // Only a box is cleared, and before the lines are drawn; the border leaves the picture inside
    // it as it was.
    if (style == BOX_STYLE)
        clear_to_color(target, makecol(0, 0, 0));
    hline(target, 1, 0, w - 1, frame);
    vline(target, 0, 1, h - 1, frame);
    hline(target, 1, h - 1, w - 1, frame);
    vline(target, w - 1, 1, h - 1, frame);
    putpixel(target, 1, 1, frame);
    putpixel(target, w - 2, 1, frame);
    putpixel(target, w - 2, h - 2, frame);
    putpixel(target, 1, h - 2, frame);
    // Set last because the lines run over some corner pixels. Magenta is Allegro's mask colour in
    // the high and true colour modes, so draw_sprite leaves a box's corners see-through.
    const int corner = (style == BOX_STYLE) ? makecol(255, 0, 255) : makecol(0, 0, 0);
    putpixel(target, 0, 0, corner);
    putpixel(target, w - 1, 0, corner);
    putpixel(target, w - 1, h - 1, corner);
    putpixel(target, 0, h - 1, corner);
}
