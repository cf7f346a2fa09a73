// The one place that draws on the display, and the only one that knows its scale.
#include "devices/presenter.h"

#include <allegro.h>

namespace {
BITMAP* override_surface = nullptr;
void (*frame_watcher)(BITMAP*) = nullptr;
int scale = 1;
int origin_x = 0;
int origin_y = 0;
}

void set_display_surface(BITMAP* surface) { override_surface = surface; }

BITMAP* display_surface() { return override_surface ? override_surface : screen; }

void set_presentation(int s, int x, int y)
{
    scale = s > 0 ? s : 1;
    origin_x = x > 0 ? x : 0;
    origin_y = y > 0 ? y : 0;
}

int presentation_scale() { return scale; }

int screen_w()
{
    BITMAP* s = display_surface();
    return s ? (s->w - 2 * origin_x) / scale : 0;
}

int screen_h()
{
    BITMAP* s = display_surface();
    return s ? (s->h - 2 * origin_y) / scale : 0;
}

void present_frame(BITMAP* source)
{
    BITMAP* s = display_surface();
    if (!s)
        return;
    const int w = screen_w(), h = screen_h();
    acquire_bitmap(s);
    // A whole-number stretch: the library steps the source by exactly 1/scale of a pixel.
    if (scale == 1)
        blit(source, s, 0, 0, origin_x, origin_y, w, h);
    else
        stretch_blit(source, s, 0, 0, w, h, origin_x, origin_y, w * scale, h * scale);
    release_bitmap(s);
    if (frame_watcher)
        frame_watcher(s);
}

void set_frame_watcher(void (*watcher)(BITMAP* display)) { frame_watcher = watcher; }

void show_box(BITMAP* box)
{
    BITMAP* s = display_surface();
    if (!s)
        return;
    const int x = (screen_w() - box->w) / 2, y = (screen_h() - box->h) / 2;
    acquire_bitmap(s);
    if (scale == 1)
        draw_sprite(s, box, origin_x + x, origin_y + y);
    else
        masked_stretch_blit(box, s, 0, 0, box->w, box->h, origin_x + x * scale, origin_y + y * scale,
                            box->w * scale, box->h * scale);
    release_bitmap(s);
}
