// The one place that draws on the display.
#include "devices/presenter.h"

#include <allegro.h>

namespace {
BITMAP* override_surface = nullptr;
void (*frame_watcher)(BITMAP*) = nullptr;
unsigned changes = 0;
}

void set_display_surface(BITMAP* surface) { override_surface = surface; }

BITMAP* display_surface() { return override_surface ? override_surface : screen; }

int screen_w()
{
    BITMAP* s = display_surface();
    return s ? s->w : 0;
}

int screen_h()
{
    BITMAP* s = display_surface();
    return s ? s->h : 0;
}

void present_frame(BITMAP* source)
{
    BITMAP* s = display_surface();
    if (!s)
        return;
    ++changes;
    acquire_bitmap(s);
    blit(source, s, 0, 0, 0, 0, screen_w(), screen_h());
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
    ++changes;
    acquire_bitmap(s);
    draw_sprite(s, box, (screen_w() - box->w) / 2, (screen_h() - box->h) / 2);
    release_bitmap(s);
}

unsigned display_changes() { return changes; }
