// The one place that draws on the display, and the only one that knows its scale.
//
// What the display shows is kept at the frame's own size (shown): a frame or a box goes
// there first, and only the rectangles that changed are scaled and sent, so a frame costs
// what changed in it at any scale. After the display is opened anew (the whole screen or a
// window), the kept picture is sent again whole.
#include "devices/presenter.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "devices/ending.h"
#include "devices/screen_memory.h"

namespace {
BITMAP* override_surface = nullptr;
void (*frame_watcher)(BITMAP*) = nullptr;
unsigned changes = 0;
unsigned long long pixels_sent = 0;
int scale = 1;
int origin_x = 0;
int origin_y = 0;
BITMAP* shown = nullptr;        // what the display shows, at the frame's size
BITMAP* strip = nullptr;        // a band of rows at the presented size, for scaling
constexpr int STRIP_ROWS = 32;  // source rows scaled at once (bounds the band's memory at x8)
constexpr int MAX_MERGED = 256;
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

// The kept picture at the frame's present size; a new one starts black.
BITMAP* shown_picture(int w, int h)
{
    if (shown && (shown->w != w || shown->h != h)) {
        destroy_bitmap(shown);
        shown = nullptr;
    }
    if (!shown && w > 0 && h > 0) {
        shown = create_bitmap(w, h);
        if (shown)
            clear_to_color(shown, makecol(0, 0, 0));
    }
    return shown;
}

BITMAP* strip_for(int w)
{
    const int sw = w * scale, sh = STRIP_ROWS * scale;
    if (strip && (strip->w < sw || strip->h < sh || bitmap_color_depth(strip) != bitmap_color_depth(shown))) {
        destroy_bitmap(strip);
        strip = nullptr;
    }
    if (!strip)
        strip = create_bitmap(std::max(sw, shown->w * scale), sh);
    return strip;
}

// Scales rows [y, y + h) of columns [x, x + w) of the kept picture into the top-left of the
// band: every pixel a scale-by-scale block.
void scale_into_strip(int x, int y, int w, int h)
{
    if (bitmap_color_depth(shown) != 16 || bitmap_color_depth(strip) != 16) {
        stretch_blit(shown, strip, x, y, w, h, 0, 0, w * scale, h * scale);
        return;
    }
    for (int row = 0; row < h; ++row) {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(shown->line[y + row]) + x;
        uint16_t* out = reinterpret_cast<uint16_t*>(strip->line[row * scale]);
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < scale; ++k)
                *out++ = in[i];
        for (int k = 1; k < scale; ++k)
            std::memcpy(strip->line[row * scale + k], strip->line[row * scale], static_cast<size_t>(w * scale) * 2);
    }
}

// Sends one rectangle of the kept picture to the display, scaled.
void send(BITMAP* display, DisplayArea a)
{
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min(a.x + a.w, shown->w), y1 = std::min(a.y + a.h, shown->h);
    if (x1 <= x0 || y1 <= y0)
        return;
    pixels_sent += static_cast<unsigned long long>(x1 - x0) * (y1 - y0) * scale * scale;
    if (scale == 1) {
        blit(shown, display, x0, y0, origin_x + x0, origin_y + y0, x1 - x0, y1 - y0);
        return;
    }
    if (!strip_for(x1 - x0))
        return;
    for (int y = y0; y < y1; y += STRIP_ROWS) {
        const int rows = std::min(STRIP_ROWS, y1 - y);
        scale_into_strip(x0, y, x1 - x0, rows);
        blit(strip, display, 0, 0, origin_x + x0 * scale, origin_y + y * scale, (x1 - x0) * scale, rows * scale);
    }
}

bool areas_overlap(const DisplayArea& a, const DisplayArea& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Overlapping areas joined into the rectangle around them, so no pixel is sent twice.
int merge_areas(const DisplayArea* areas, int count, DisplayArea* out)
{
    int n = 0;
    for (int i = 0; i < count && n < MAX_MERGED; ++i)
        if (areas[i].w > 0 && areas[i].h > 0)
            out[n++] = areas[i];
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < n && !joined; ++i)
            for (int j = i + 1; j < n && !joined; ++j)
                if (areas_overlap(out[i], out[j])) {
                    const int x0 = std::min(out[i].x, out[j].x), y0 = std::min(out[i].y, out[j].y);
                    const int x1 = std::max(out[i].x + out[i].w, out[j].x + out[j].w);
                    const int y1 = std::max(out[i].y + out[i].h, out[j].y + out[j].h);
                    out[i] = {x0, y0, x1 - x0, y1 - y0};
                    out[j] = out[--n];
                    joined = true;
                }
    }
    return n;
}

}  // namespace

void set_display_surface(BITMAP* surface)
{
    override_surface = surface;
    ++changes;  // another display shows nothing known
}

BITMAP* display_surface() { return override_surface ? override_surface : screen; }

void set_presentation(int s, int x, int y)
{
    scale = s > 0 ? s : 1;
    origin_x = x > 0 ? x : 0;
    origin_y = y > 0 ? y : 0;
    // Set after every new mode: its screen has shared memory of its own to mark, even where
    // the library hands back the same bitmap at the same size.
    screen_released = nullptr;
    ++changes;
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
    if (!shown_picture(screen_w(), screen_h()))
        return;
    blit(source, shown, 0, 0, 0, 0, shown->w, shown->h);
    acquire_bitmap(s);
    send(s, {0, 0, shown->w, shown->h});
    release_bitmap(s);
    release_memory_of(s);
    if (frame_watcher)
        frame_watcher(s);
}

void present_areas(BITMAP* source, const DisplayArea* areas, int count)
{
    BITMAP* s = drawable_surface();
    if (!s)
        return;
    if (!shown || shown->w != screen_w() || shown->h != screen_h() || count > MAX_MERGED) {
        present_frame(source);
        return;
    }
    ++changes;
    DisplayArea merged[MAX_MERGED];
    const int n = merge_areas(areas, count, merged);
    for (int i = 0; i < n; ++i)
        blit(source, shown, merged[i].x, merged[i].y, merged[i].x, merged[i].y, merged[i].w, merged[i].h);
    acquire_bitmap(s);
    for (int i = 0; i < n; ++i)
        send(s, merged[i]);
    release_bitmap(s);
    release_memory_of(s);
    if (frame_watcher)
        frame_watcher(s);
}

void present_again()
{
    BITMAP* s = drawable_surface();
    if (!s || !shown_picture(screen_w(), screen_h()))
        return;
    ++changes;
    acquire_bitmap(s);
    send(s, {0, 0, shown->w, shown->h});
    release_bitmap(s);
    release_memory_of(s);
}

void set_frame_watcher(void (*watcher)(BITMAP* display)) { frame_watcher = watcher; }

void show_box(BITMAP* box)
{
    BITMAP* s = drawable_surface();
    if (!s || !shown_picture(screen_w(), screen_h()))
        return;
    ++changes;
    const int x = (shown->w - box->w) / 2, y = (shown->h - box->h) / 2;
    draw_sprite(shown, box, x, y);
    // Drawn on the display itself, so its transparent corners leave whatever is there.
    BITMAP* big = scale == 1 ? nullptr : create_bitmap(box->w * scale, box->h * scale);
    if (big)
        stretch_blit(box, big, 0, 0, box->w, box->h, 0, 0, big->w, big->h);
    BITMAP* drawn = big ? big : box;
    if (scale == 1 || big) {
        acquire_bitmap(s);
        draw_sprite(s, drawn, origin_x + x * scale, origin_y + y * scale);
        release_bitmap(s);
        pixels_sent += static_cast<unsigned long long>(drawn->w) * drawn->h;
    }
    release_memory_of(s);
    if (big)
        destroy_bitmap(big);
}

unsigned display_changes() { return changes; }

unsigned long long display_pixels_sent() { return pixels_sent; }
