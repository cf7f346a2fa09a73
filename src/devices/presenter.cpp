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

constexpr int STRIP_ROWS = 32;  // source rows scaled at once (bounds the band's memory at x8)
constexpr int MAX_MERGED = 256;

// The display as the presenter knows it, and what it keeps to draw there.
struct PresentedPicture {
    BITMAP* override_surface = nullptr;
    void (*frame_watcher)(BITMAP*) = nullptr;
    unsigned changes = 0;
    unsigned long long pixels_sent = 0;
    int scale = 1;
    int origin_x = 0;
    int origin_y = 0;
    BITMAP* shown = nullptr;            // what the display shows, at the frame's size
    BITMAP* strip = nullptr;            // a band of rows at the presented size, for scaling
    BITMAP* screen_released = nullptr;  // the library's screen whose shared memory is marked
    int released_w = 0, released_h = 0;
};

PresentedPicture picture;

// Once per screen the library makes: its shared memory is marked for removal as soon as the
// X server holds it (the first frames after the mode is set, at the latest).
void release_memory_of(BITMAP* s)
{
    if (s != screen || (s == picture.screen_released && s->w == picture.released_w && s->h == picture.released_h))
        return;
    if (!release_screen_memory())
        return;
    picture.screen_released = s;
    picture.released_w = s->w;
    picture.released_h = s->h;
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
    if (picture.shown && (picture.shown->w != w || picture.shown->h != h)) {
        destroy_bitmap(picture.shown);
        picture.shown = nullptr;
    }
    if (!picture.shown && w > 0 && h > 0) {
        picture.shown = create_bitmap(w, h);
        if (picture.shown)
            clear_to_color(picture.shown, makecol(0, 0, 0));
    }
    return picture.shown;
}

BITMAP* strip_for(int w)
{
    const int sw = w * picture.scale, sh = STRIP_ROWS * picture.scale;
    if (picture.strip && (picture.strip->w < sw || picture.strip->h < sh ||
                          bitmap_color_depth(picture.strip) != bitmap_color_depth(picture.shown))) {
        destroy_bitmap(picture.strip);
        picture.strip = nullptr;
    }
    if (!picture.strip)
        picture.strip = create_bitmap(std::max(sw, picture.shown->w * picture.scale), sh);
    return picture.strip;
}

// Scales rows [y, y + h) of columns [x, x + w) of the kept picture into the top-left of the
// band: every pixel a scale-by-scale block.
void scale_into_strip(int x, int y, int w, int h)
{
    if (bitmap_color_depth(picture.shown) != 16 || bitmap_color_depth(picture.strip) != 16) {
        stretch_blit(picture.shown, picture.strip, x, y, w, h, 0, 0, w * picture.scale, h * picture.scale);
        return;
    }
    for (int row = 0; row < h; ++row) {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(picture.shown->line[y + row]) + x;
        uint16_t* out = reinterpret_cast<uint16_t*>(picture.strip->line[row * picture.scale]);
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < picture.scale; ++k)
                *out++ = in[i];
        for (int k = 1; k < picture.scale; ++k)
            std::memcpy(picture.strip->line[row * picture.scale + k], picture.strip->line[row * picture.scale],
                        static_cast<size_t>(w * picture.scale) * 2);
    }
}

// Sends one rectangle of the kept picture to the display, scaled.
void send(BITMAP* display, DisplayArea a)
{
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min(a.x + a.w, picture.shown->w), y1 = std::min(a.y + a.h, picture.shown->h);
    if (x1 <= x0 || y1 <= y0)
        return;
    picture.pixels_sent += static_cast<unsigned long long>(x1 - x0) * (y1 - y0) * picture.scale * picture.scale;
    if (picture.scale == 1) {
        blit(picture.shown, display, x0, y0, picture.origin_x + x0, picture.origin_y + y0, x1 - x0, y1 - y0);
        return;
    }
    if (!strip_for(x1 - x0))
        return;
    for (int y = y0; y < y1; y += STRIP_ROWS) {
        const int rows = std::min(STRIP_ROWS, y1 - y);
        scale_into_strip(x0, y, x1 - x0, rows);
        blit(picture.strip, display, 0, 0, picture.origin_x + x0 * picture.scale, picture.origin_y + y * picture.scale,
             (x1 - x0) * picture.scale, rows * picture.scale);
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
    picture.override_surface = surface;
    ++picture.changes;  // another display shows nothing known
}

BITMAP* display_surface() { return picture.override_surface ? picture.override_surface : screen; }

void set_presentation(int s, int x, int y)
{
    picture.scale = s > 0 ? s : 1;
    picture.origin_x = x > 0 ? x : 0;
    picture.origin_y = y > 0 ? y : 0;
    // Set after every new mode: its screen has shared memory of its own to mark, even where
    // the library hands back the same bitmap at the same size.
    picture.screen_released = nullptr;
    ++picture.changes;
}

int presentation_scale() { return picture.scale; }

int screen_w()
{
    BITMAP* s = display_surface();
    return s ? (s->w - 2 * picture.origin_x) / picture.scale : 0;
}

int screen_h()
{
    BITMAP* s = display_surface();
    return s ? (s->h - 2 * picture.origin_y) / picture.scale : 0;
}

void present_frame(BITMAP* source)
{
    BITMAP* s = drawable_surface();
    if (!s)
        return;
    ++picture.changes;
    if (!shown_picture(screen_w(), screen_h()))
        return;
    blit(source, picture.shown, 0, 0, 0, 0, picture.shown->w, picture.shown->h);
    acquire_bitmap(s);
    send(s, {0, 0, picture.shown->w, picture.shown->h});
    release_bitmap(s);
    release_memory_of(s);
    if (picture.frame_watcher)
        picture.frame_watcher(s);
}

void present_areas(BITMAP* source, const DisplayArea* areas, int count)
{
    BITMAP* s = drawable_surface();
    if (!s)
        return;
    if (!picture.shown || picture.shown->w != screen_w() || picture.shown->h != screen_h() || count > MAX_MERGED) {
        present_frame(source);
        return;
    }
    ++picture.changes;
    DisplayArea merged[MAX_MERGED];
    const int n = merge_areas(areas, count, merged);
    for (int i = 0; i < n; ++i)
        blit(source, picture.shown, merged[i].x, merged[i].y, merged[i].x, merged[i].y, merged[i].w, merged[i].h);
    acquire_bitmap(s);
    for (int i = 0; i < n; ++i)
        send(s, merged[i]);
    release_bitmap(s);
    release_memory_of(s);
    if (picture.frame_watcher)
        picture.frame_watcher(s);
}

void present_again()
{
    BITMAP* s = drawable_surface();
    if (!s || !shown_picture(screen_w(), screen_h()))
        return;
    ++picture.changes;
    acquire_bitmap(s);
    send(s, {0, 0, picture.shown->w, picture.shown->h});
    release_bitmap(s);
    release_memory_of(s);
}

void set_frame_watcher(void (*watcher)(BITMAP* display)) { picture.frame_watcher = watcher; }

void show_box(BITMAP* box)
{
    BITMAP* s = drawable_surface();
    if (!s || !shown_picture(screen_w(), screen_h()))
        return;
    ++picture.changes;
    const int x = (picture.shown->w - box->w) / 2, y = (picture.shown->h - box->h) / 2;
    draw_sprite(picture.shown, box, x, y);
    // Drawn on the display itself, so its transparent corners leave whatever is there.
    BITMAP* big = picture.scale == 1 ? nullptr : create_bitmap(box->w * picture.scale, box->h * picture.scale);
    if (big)
        stretch_blit(box, big, 0, 0, box->w, box->h, 0, 0, big->w, big->h);
    BITMAP* drawn = big ? big : box;
    if (picture.scale == 1 || big) {
        acquire_bitmap(s);
        draw_sprite(s, drawn, picture.origin_x + x * picture.scale, picture.origin_y + y * picture.scale);
        release_bitmap(s);
        picture.pixels_sent += static_cast<unsigned long long>(drawn->w) * drawn->h;
    }
    release_memory_of(s);
    if (big)
        destroy_bitmap(big);
}

unsigned display_changes() { return picture.changes; }

unsigned long long display_pixels_sent() { return picture.pixels_sent; }

void reset_presenter()
{
    if (picture.shown)
        destroy_bitmap(picture.shown);
    if (picture.strip)
        destroy_bitmap(picture.strip);
    const unsigned changes = picture.changes;
    const unsigned long long sent = picture.pixels_sent;
    picture = PresentedPicture();
    picture.changes = changes + 1;  // whoever knew what the display showed knows it no more
    picture.pixels_sent = sent;
}
