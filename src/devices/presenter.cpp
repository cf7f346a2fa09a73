// The one place that draws on the display, and the only one that knows its scale.
//
// What the display shows is kept at the frame's own size (shown): a frame or a box goes
// there first, and only the rectangles that changed are scaled and sent, so a frame costs
// what changed in it at any scale. After the display is opened anew (the whole screen or a
// window), the kept picture is sent again whole.
//
// At a whole scale every pixel is a scale-by-scale block. At a fit size the picture is what
// scaling up by the whole factor that covers it, then averaging each display pixel's area,
// gives: every frame pixel keeps a sharp block, and only the display pixels that straddle two
// frame pixels mix them, in proportion to the area of each they cover, so no column or row is
// doubled where its neighbour is not.
#include "devices/presenter.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/ending.h"
#include "devices/screen_memory.h"
#include "state/geometry.h"

namespace {

constexpr int STRIP_ROWS = 32;  // source rows scaled at once (bounds the band's memory at x8)
constexpr int MAX_MERGED = 256;
constexpr int FIT_BAND_ROWS = 64;  // display rows of a fit picture mixed at once
constexpr int MAX_TAPS = 4;        // frame pixels one display pixel may cover, each way
constexpr int WEIGHT_ONE = 32;     // a whole pixel's weight in the mixing (5 bits)

// For each display column (or row) of a fit picture: the frame pixels it covers, from first,
// and the weight of each, WEIGHT_ONE in all.
struct AxisTaps {
    std::vector<int> first;
    std::vector<uint8_t> count;
    std::vector<uint8_t> weight;  // MAX_TAPS per display pixel
    // Where no display pixel covers more than two frame pixels (a picture at least the
    // frame's size): the first one's weight, the second's being the rest.
    bool pairs = true;
    std::vector<uint32_t> first_weight;
};

// The taps of n_out display pixels over n_src frame pixels: each display pixel's share of the
// frame, in units where a frame pixel is n_out wide, cut by the frame pixels' edges. Where one
// display pixel would cover more than MAX_TAPS frame pixels it takes the one at its middle.
AxisTaps taps_for(int n_src, int n_out)
{
    AxisTaps t;
    t.first.resize(n_out);
    t.count.resize(n_out);
    t.weight.assign(static_cast<size_t>(n_out) * MAX_TAPS, 0);
    for (int o = 0; o < n_out; ++o) {
        const long long a = static_cast<long long>(o) * n_src, b = a + n_src;
        const int first = static_cast<int>(a / n_out), last = static_cast<int>((b - 1) / n_out);
        t.first[o] = first;
        if (last - first + 1 > MAX_TAPS) {
            t.first[o] = static_cast<int>((a + b) / 2 / n_out);
            t.count[o] = 1;
            t.weight[static_cast<size_t>(o) * MAX_TAPS] = WEIGHT_ONE;
            continue;
        }
        t.count[o] = static_cast<uint8_t>(last - first + 1);
        long long covered = 0;
        int given = 0;
        for (int i = first; i <= last; ++i) {
            const long long from = std::max(a, static_cast<long long>(i) * n_out);
            const long long to = std::min(b, static_cast<long long>(i + 1) * n_out);
            covered += to - from;
            const int upto = static_cast<int>((covered * WEIGHT_ONE * 2 + n_src) / (2 * n_src));
            t.weight[static_cast<size_t>(o) * MAX_TAPS + (i - first)] = static_cast<uint8_t>(upto - given);
            given = upto;
        }
    }
    t.first_weight.resize(n_out);
    for (int o = 0; o < n_out; ++o) {
        t.pairs = t.pairs && t.count[o] <= 2;
        t.first_weight[o] = t.weight[static_cast<size_t>(o) * MAX_TAPS];
    }
    return t;
}

// A 16-bit pixel spread so that its three fields can be weighted and summed in one number.
inline uint32_t spread(uint16_t p) { return (p | (static_cast<uint32_t>(p) << 16)) & 0x07E0F81Fu; }
inline uint16_t gather(uint32_t v) { return static_cast<uint16_t>((v | (v >> 16)) & 0xFFFFu); }
// A sum of spread pixels whose weights make WEIGHT_ONE, back to one spread pixel, each field
// rounded to the nearest.
inline uint32_t weighed(uint32_t sum) { return ((sum + 0x02008010u) >> 5) & 0x07E0F81Fu; }

// The display as the presenter knows it, and what it keeps to draw there.
struct PresentedPicture {
    BITMAP* override_surface = nullptr;
    void (*frame_watcher)(BITMAP*) = nullptr;
    unsigned changes = 0;
    unsigned long long pixels_sent = 0;
    int scale = 1;
    bool fit = false;  // the picture is pic_w by pic_h, not a whole scale
    int pic_w = FRAME_W, pic_h = FRAME_H;
    AxisTaps columns, rows;  // with fit: what each display column and row covers
    int taps_src_w = 0, taps_src_h = 0;
    std::vector<uint32_t> mixed_rows;  // with fit: frame rows mixed along, for a band
    std::vector<uint32_t> spread_row;  // with fit: a frame row's pixels spread for mixing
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

// The band of display rows a fit picture is mixed into, as wide as the picture.
BITMAP* fit_strip()
{
    if (picture.strip && (picture.strip->w < picture.pic_w || picture.strip->h < FIT_BAND_ROWS ||
                          bitmap_color_depth(picture.strip) != bitmap_color_depth(picture.shown))) {
        destroy_bitmap(picture.strip);
        picture.strip = nullptr;
    }
    if (!picture.strip)
        picture.strip = create_bitmap(picture.pic_w, FIT_BAND_ROWS);
    return picture.strip;
}

// The taps of the fit picture, made anew when the frame or the picture has another size.
void make_taps()
{
    const int src_w = picture.shown->w, src_h = picture.shown->h;
    if (static_cast<int>(picture.columns.first.size()) != picture.pic_w ||
        static_cast<int>(picture.rows.first.size()) != picture.pic_h || picture.taps_src_w != src_w ||
        picture.taps_src_h != src_h) {
        picture.columns = taps_for(src_w, picture.pic_w);
        picture.rows = taps_for(src_h, picture.pic_h);
        picture.taps_src_w = src_w;
        picture.taps_src_h = src_h;
    }
}

// The display pixels [o0, o1) of an axis whose taps reach frame pixels [s0, s1): a few more
// on each side, which only mixes them again from the same picture.
void display_span(int s0, int s1, int src, int out, int& o0, int& o1)
{
    o0 = std::max(0, static_cast<int>(static_cast<long long>(s0) * out / src) - 1);
    o1 = std::min(out, static_cast<int>((static_cast<long long>(s1) * out + src - 1) / src) + 1);
}

// Sends the display pixels of a fit picture that frame pixels [x0, x1) by [y0, y1) reach.
void send_fit(BITMAP* display, int x0, int y0, int x1, int y1)
{
    int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
    display_span(x0, x1, picture.shown->w, picture.pic_w, ox0, ox1);
    display_span(y0, y1, picture.shown->h, picture.pic_h, oy0, oy1);
    if (ox1 <= ox0 || oy1 <= oy0)
        return;
    picture.pixels_sent += static_cast<unsigned long long>(ox1 - ox0) * (oy1 - oy0);
    if (bitmap_color_depth(picture.shown) != 16 || !fit_strip() || bitmap_color_depth(picture.strip) != 16) {
        const int fx0 = picture.columns.first[ox0], fy0 = picture.rows.first[oy0];
        const int fx1 = picture.columns.first[ox1 - 1] + 1, fy1 = picture.rows.first[oy1 - 1] + 1;
        stretch_blit(picture.shown, display, fx0, fy0, fx1 - fx0, fy1 - fy0, picture.origin_x + ox0,
                     picture.origin_y + oy0, ox1 - ox0, oy1 - oy0);
        return;
    }
    const int width = ox1 - ox0;
    const AxisTaps& cols = picture.columns;
    const AxisTaps& rows = picture.rows;
    const int fx0 = cols.first[ox0], fx1 = cols.first[ox1 - 1] + cols.count[ox1 - 1];
    std::vector<uint32_t>& spread_row = picture.spread_row;
    // One more than needed: a pair's second pixel, of weight 0, may lie just beyond.
    spread_row.assign(static_cast<size_t>(fx1 - fx0) + 1, 0);
    for (int oy = oy0; oy < oy1; oy += FIT_BAND_ROWS) {
        const int band_end = std::min(oy1, oy + FIT_BAND_ROWS);
        const int fy0 = rows.first[oy], fy1 = rows.first[band_end - 1] + rows.count[band_end - 1];
        std::vector<uint32_t>& mixed = picture.mixed_rows;
        mixed.resize(static_cast<size_t>(fy1 - fy0) * width);
        // Along each frame row the band needs...
        for (int fy = fy0; fy < fy1; ++fy) {
            const uint16_t* in = reinterpret_cast<const uint16_t*>(picture.shown->line[fy]);
            for (int fx = fx0; fx < fx1; ++fx)
                spread_row[fx - fx0] = spread(in[fx]);
            uint32_t* out = &mixed[static_cast<size_t>(fy - fy0) * width];
            if (cols.pairs) {
                const uint32_t* row = spread_row.data() - fx0;
                for (int o = ox0; o < ox1; ++o) {
                    const uint32_t* from = row + cols.first[o];
                    const uint32_t w = cols.first_weight[o];
                    out[o - ox0] = weighed(w * from[0] + (WEIGHT_ONE - w) * from[1]);
                }
                continue;
            }
            for (int o = ox0; o < ox1; ++o) {
                const uint32_t* from = &spread_row[cols.first[o] - fx0];
                const uint8_t* w = &cols.weight[static_cast<size_t>(o) * MAX_TAPS];
                uint32_t sum = 0;
                for (int k = 0; k < cols.count[o]; ++k)
                    sum += w[k] * from[k];
                out[o - ox0] = weighed(sum);
            }
        }
        // ...then down the columns, into the band.
        for (int o = oy; o < band_end; ++o) {
            uint16_t* out = reinterpret_cast<uint16_t*>(picture.strip->line[o - oy]);
            const uint8_t* w = &rows.weight[static_cast<size_t>(o) * MAX_TAPS];
            const uint32_t* from = &mixed[static_cast<size_t>(rows.first[o] - fy0) * width];
            const int count = rows.count[o];
            if (count == 1) {
                for (int i = 0; i < width; ++i)
                    out[i] = gather(from[i]);
                continue;
            }
            if (count == 2) {
                const uint32_t* below = from + width;
                const uint32_t upper = w[0], lower = w[1];
                for (int i = 0; i < width; ++i)
                    out[i] = gather(weighed(upper * from[i] + lower * below[i]));
                continue;
            }
            for (int i = 0; i < width; ++i) {
                uint32_t sum = 0;
                for (int k = 0; k < count; ++k)
                    sum += w[k] * from[static_cast<size_t>(k) * width + i];
                out[i] = gather(weighed(sum));
            }
        }
        blit(picture.strip, display, 0, 0, picture.origin_x + ox0, picture.origin_y + oy, width, band_end - oy);
    }
}

// Sends one rectangle of the kept picture to the display, scaled.
void send(BITMAP* display, DisplayArea a)
{
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min(a.x + a.w, picture.shown->w), y1 = std::min(a.y + a.h, picture.shown->h);
    if (x1 <= x0 || y1 <= y0)
        return;
    if (picture.fit) {
        make_taps();
        send_fit(display, x0, y0, x1, y1);
        return;
    }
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

// Shrinks the area to the rectangle around the pixels where the source differs from the kept
// picture; false when none does.
bool differing_part(BITMAP* source, DisplayArea& a)
{
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min({a.x + a.w, picture.shown->w, source->w});
    const int y1 = std::min({a.y + a.h, picture.shown->h, source->h});
    if (x1 <= x0 || y1 <= y0 || bitmap_color_depth(source) != bitmap_color_depth(picture.shown))
        return x1 > x0 && y1 > y0;
    const int bytes = bitmap_color_depth(source) == 8 ? 1 : (bitmap_color_depth(source) + 7) / 8;
    int top = y1, bottom = y0, left = x1, right = x0;
    for (int y = y0; y < y1; ++y) {
        const unsigned char* in = source->line[y] + x0 * bytes;
        const unsigned char* kept = picture.shown->line[y] + x0 * bytes;
        const size_t row = static_cast<size_t>(x1 - x0) * bytes;
        if (std::memcmp(in, kept, row) == 0)
            continue;
        top = std::min(top, y);
        bottom = y + 1;
        size_t from = 0, to = row;
        while (in[from] == kept[from])
            ++from;
        while (in[to - 1] == kept[to - 1])
            --to;
        left = std::min(left, x0 + static_cast<int>(from) / bytes);
        right = std::max(right, x0 + static_cast<int>((to + bytes - 1) / bytes));
    }
    if (bottom <= top)
        return false;
    a = {left, top, right - left, bottom - top};
    return true;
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
    picture.fit = false;
    picture.scale = s > 0 ? s : 1;
    picture.pic_w = FRAME_W * picture.scale;
    picture.pic_h = FRAME_H * picture.scale;
    picture.origin_x = x > 0 ? x : 0;
    picture.origin_y = y > 0 ? y : 0;
    // Set after every new mode: its screen has shared memory of its own to mark, even where
    // the library hands back the same bitmap at the same size.
    picture.screen_released = nullptr;
    ++picture.changes;
}

void set_fit_presentation(int w, int h, int x, int y)
{
    const int whole = w / FRAME_W;
    if (whole > 0 && w == FRAME_W * whole && h == FRAME_H * whole) {
        set_presentation(whole, x, y);
        return;
    }
    set_presentation(std::max(1, (w + FRAME_W - 1) / FRAME_W), x, y);
    picture.fit = w > 0 && h > 0;
    picture.pic_w = picture.fit ? w : FRAME_W;
    picture.pic_h = picture.fit ? h : FRAME_H;
}

int presentation_scale() { return picture.scale; }

bool presentation_fit() { return picture.fit; }

int presented_w() { return picture.pic_w; }

int presented_h() { return picture.pic_h; }

int screen_w()
{
    BITMAP* s = display_surface();
    if (picture.fit)
        return s ? FRAME_W : 0;
    return s ? (s->w - 2 * picture.origin_x) / picture.scale : 0;
}

int screen_h()
{
    BITMAP* s = display_surface();
    if (picture.fit)
        return s ? FRAME_H : 0;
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
    int n = merge_areas(areas, count, merged);
    // Only what differs from the kept picture is sent (a line of text drawn again as it was
    // sends nothing).
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (differing_part(source, merged[i]))
            merged[kept++] = merged[i];
    n = kept;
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
    // A fit picture mixes the box's edges with what lies around it: sent from the kept picture.
    if (picture.fit) {
        acquire_bitmap(s);
        send(s, {x, y, box->w, box->h});
        release_bitmap(s);
        release_memory_of(s);
        return;
    }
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
