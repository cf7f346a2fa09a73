// The one place that draws on the display, and the only one that knows its scale.
#include "devices/presenter.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

#include "devices/ending.h"
#include "devices/screen_memory.h"

namespace {
BITMAP* override_surface = nullptr;
void (*frame_watcher)(BITMAP*) = nullptr;
unsigned changes = 0;
int scale = 1;
int origin_x = 0;
int origin_y = 0;
BITMAP* scaled = nullptr;           // the frame at its presented size, kept from frame to frame
BITMAP* screen_released = nullptr;  // the library's screen whose shared memory is marked
int released_w = 0, released_h = 0;

// Once per screen the library makes: its shared memory is marked for removal as soon as the
// X server holds it (the first frames after the mode is set, at the latest).
void release_memory_of(BITMAP* s)
{
    if (s != screen || (s == screen_released && s->w == released_w && s->h == released_h))
        return;
    if (!release_screen_memory())
        return;
    screen_released = s;
    released_w = s->w;
    released_h = s->h;
}

// Once the run is ending nothing more is drawn: the display may be gone.
BITMAP* drawable_surface()
{
    BITMAP* s = display_surface();
    return s && !end_requested() ? s : nullptr;
}

// Stretches a memory bitmap into a memory bitmap of its presented size: every source pixel
// becomes one scale-by-scale block. The copy then goes to the screen in one plain blit.
BITMAP* scaled_copy(BITMAP* source, BITMAP*& keep)
{
    const int w = source->w * scale, h = source->h * scale;
    if (keep && (keep->w != w || keep->h != h)) {
        destroy_bitmap(keep);
        keep = nullptr;
    }
    if (!keep)
        keep = create_bitmap(w, h);
    if (!keep)
        return nullptr;
    if (bitmap_color_depth(source) != 16 || bitmap_color_depth(keep) != 16) {
        stretch_blit(source, keep, 0, 0, source->w, source->h, 0, 0, w, h);
        return keep;
    }
    // 16-bit memory bitmaps: each pixel written scale times along its row, the row copied
    // scale - 1 times below.
    for (int y = 0; y < source->h; ++y) {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(source->line[y]);
        uint16_t* out = reinterpret_cast<uint16_t*>(keep->line[y * scale]);
        for (int x = 0; x < source->w; ++x)
            for (int k = 0; k < scale; ++k)
                *out++ = in[x];
        for (int k = 1; k < scale; ++k)
            std::memcpy(keep->line[y * scale + k], keep->line[y * scale], static_cast<size_t>(w) * 2);
    }
    return keep;
}
}  // namespace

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
    BITMAP* s = drawable_surface();
    if (!s)
        return;
    ++changes;
    const int w = screen_w(), h = screen_h();
    BITMAP* frame = scale == 1 ? source : scaled_copy(source, scaled);
    if (!frame)
        return;
    acquire_bitmap(s);
    blit(frame, s, 0, 0, origin_x, origin_y, w * scale, h * scale);
    release_bitmap(s);
    release_memory_of(s);
    if (frame_watcher)
        frame_watcher(s);
}

void set_frame_watcher(void (*watcher)(BITMAP* display)) { frame_watcher = watcher; }

void show_box(BITMAP* box)
{
    BITMAP* s = drawable_surface();
    if (!s)
        return;
    ++changes;
    const int x = (screen_w() - box->w) / 2, y = (screen_h() - box->h) / 2;
    BITMAP* big = nullptr;
    BITMAP* shown = scale == 1 ? box : scaled_copy(box, big);
    if (shown) {
        acquire_bitmap(s);
        draw_sprite(s, shown, origin_x + x * scale, origin_y + y * scale);
        release_bitmap(s);
    }
    release_memory_of(s);
    if (big)
        destroy_bitmap(big);
}

unsigned display_changes() { return changes; }
