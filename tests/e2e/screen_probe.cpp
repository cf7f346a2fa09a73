// The end-to-end tests' eyes: what the live X screen shows, read in one process per wait.
//
//   screen_probe [OPTIONS] CHECK...   every check holds (status 0) or not (1)
//   screen_probe [OPTIONS] position   prints the position line ("Room 1, (384,412)")
//   screen_probe [OPTIONS] colour X Y prints "r,g,b" of a pixel
//   screen_probe shot FILE.png        the whole screen into a picture
//   screen_probe size DATA.DAT|- TEXT prints "width height" of the text as the game draws it
//
// OPTIONS:
//   --within SECONDS  looks again every 50 ms until the checks hold (position: until the line
//                     reads as a place), for at most the seconds; without it, looks once
//   --out FILE.png    the whole screen as it was last looked at, written at the end; after
//                     checks that held, a screen on which they hold
//   --from FILE.png   a picture written before instead of the screen
//   --not LINE        position: until the line also differs from LINE
//   --origin X,Y      position: the frame's top-left corner on the screen (a window under a
//                     window manager, the frame centred on a whole screen); (0, 0) unless given
//
// CHECK (a colour is "r,g,b", 0 to 255 each, as the screen's pixels are reported):
//   pixel X Y COLOUR
//   text DATA.DAT|- TEXT X Y [SKIP_TOP [SKIP_LEFT [MAX_ROWS]]]
//       the text drawn white on black in the game font of DATA.DAT ("-": the library's small
//       font) shows with its top-left at (X, Y); SKIP_TOP and SKIP_LEFT leave out rows and
//       columns covered by something else, MAX_ROWS keeps to the rows above a closer line
//   coloured-text COLOUR DATA.DAT|- TEXT X Y [...]   the same drawn in that colour
//   bright X Y LEVEL       each of the pixel's red, green and blue is at least LEVEL (a line of
//                          the frame on a picture scaled smoothly, mixed with what lies by it)
//   any X Y W H COLOUR     some pixel of the rectangle has the colour
//   all X Y W H COLOUR     every pixel of the rectangle has it
//   same FILE.png          the screen equals the picture, pixel for pixel
//   same-region X1 Y1 X2 Y2 W H   the rectangle at (X2, Y2) equals the one at (X1, Y1)
//   not CHECK              the check does not hold
// Status 2: a wrong call, no display, a picture that cannot be read or written.
#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "display/resources.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "x_screen.h"

namespace {

constexpr auto POLL = std::chrono::milliseconds(50);

// A wrong call or a screen or picture that cannot be read: said, and status 2.
[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "screen_probe: %s\n", why.c_str());
    std::exit(2);
}

int number(const char* s)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < -100000 || v > 100000)
        fail(std::string("not a number: '") + s + "'");
    return static_cast<int>(v);
}

bool is_number(const char* s)
{
    if (*s == '-')
        ++s;
    if (*s == '\0')
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

Rgb colour(const char* s)
{
    int v[3];
    int used = 0;
    if (std::sscanf(s, "%d,%d,%d%n", &v[0], &v[1], &v[2], &used) != 3 || s[used] != '\0')
        fail(std::string("not a colour r,g,b: '") + s + "'");
    for (int c : v)
        if (c < 0 || c > 255)
            fail(std::string("not a colour r,g,b: '") + s + "'");
    return Rgb{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2])};
}

// ---- Pictures ------------------------------------------------------------------------------

Frame read_picture(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        fail("cannot read " + path + ": " + image.message);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        fail("cannot read " + path + ": " + image.message);
    Frame f;
    f.width = static_cast<int>(image.width);
    f.height = static_cast<int>(image.height);
    f.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
    for (std::size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = Rgb{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]};
    return f;
}

// Written the fast way: the end-to-end tests write a picture at every wait, and libpng's
// default compression of a whole screen costs about ten times as much CPU. A screen of the
// game has few colours: with 256 at most, the picture is one byte a pixel and a palette.
void write_picture(const Frame& f, const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(f.width);
    image.height = static_cast<png_uint_32>(f.height);
    image.flags = PNG_IMAGE_FLAG_FAST;
    std::vector<png_byte> bytes(f.pixels.size()), palette;
    // The colours met so far, in a table of 1024 places looked up by a hash of the colour.
    constexpr std::uint32_t EMPTY = 0xffffffff;
    std::vector<std::uint32_t> keys(1024, EMPTY);
    std::vector<png_byte> indices(1024);
    std::uint32_t last_key = EMPTY;
    png_byte last = 0;
    std::size_t done = 0;
    for (; done < f.pixels.size(); ++done) {
        const Rgb& p = f.pixels[done];
        const std::uint32_t key = static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b);
        if (key != last_key) {
            std::uint32_t at = (key * 2654435761U) >> 22;
            while (keys[at] != key && keys[at] != EMPTY)
                at = (at + 1) & 1023;
            if (keys[at] == EMPTY) {
                if (palette.size() == 3 * 256)
                    break;
                keys[at] = key;
                indices[at] = static_cast<png_byte>(palette.size() / 3);
                palette.insert(palette.end(), {p.r, p.g, p.b});
            }
            last_key = key;
            last = indices[at];
        }
        bytes[done] = last;
    }
    if (done == f.pixels.size()) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
    } else {
        image.format = PNG_FORMAT_RGB;
        bytes.resize(3 * f.pixels.size());
        for (std::size_t i = 0; i < f.pixels.size(); ++i) {
            bytes[3 * i] = f.pixels[i].r;
            bytes[3 * i + 1] = f.pixels[i].g;
            bytes[3 * i + 2] = f.pixels[i].b;
        }
        palette.clear();
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, palette.empty() ? nullptr : palette.data()))
        fail("cannot write " + path + ": " + image.message);
}

// ---- Where the frames come from -------------------------------------------------------------

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

Rect joined(const Rect& a, const Rect& b)
{
    if (a.w <= 0 || a.h <= 0)
        return b;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The screen, read again at each look, or a picture, read once.
class Source {
public:
    explicit Source(const std::string& from)
    {
        if (!from.empty()) {
            picture_ = read_picture(from);
            from_picture_ = true;
            return;
        }
        std::string error;
        if (!screen_.open(error))
            fail(error);
    }
    bool live() const { return !from_picture_; }
    int width() const { return from_picture_ ? picture_.width : screen_.width(); }
    int height() const { return from_picture_ ? picture_.height : screen_.height(); }
    Frame look(const Rect& r)
    {
        if (from_picture_)
            return picture_;
        Frame f;
        std::string error;
        if (!screen_.grab(r.x, r.y, r.w, r.h, f, error))
            fail(error);
        return f;
    }
    Frame whole() { return look(Rect{0, 0, width(), height()}); }

private:
    XScreen screen_;
    Frame picture_;
    bool from_picture_ = false;
};

// ---- The game's texts --------------------------------------------------------------------------

// The font of a resource file, loaded once ("-": the library's own).
FONT* font_of(const std::string& data_file)
{
    static std::string loaded;
    if (data_file == "-")
        return font;
    if (loaded != data_file) {
        const std::string why = load_resources(data_file);
        if (!why.empty())
            fail(data_file + ": " + why);
        loaded = data_file;
    }
    return game.game_font;
}

// The text drawn (white unless said) on black as the game draws it, in 8-bit colours as a
// picture saved from the library's 16-bit bitmap has them.
Frame rendered(const std::string& data_file, const std::string& text, Rgb ink = Rgb{255, 255, 255})
{
    FONT* f = font_of(data_file);
    const int w = text_length(f, text.c_str()), h = text_height(f);
    if (w <= 0 || h <= 0)
        fail("nothing to draw for '" + text + "'");
    BITMAP* b = create_bitmap(w, h);
    if (!b)
        fail("cannot make a bitmap");
    clear_to_color(b, makecol(0, 0, 0));
    textout_ex(b, f, text.c_str(), 0, 0, makecol(ink.r, ink.g, ink.b), -1);
    Frame out;
    out.width = w;
    out.height = h;
    const int depth = bitmap_color_depth(b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = getpixel(b, x, y);
            out.pixels.push_back(Rgb{static_cast<std::uint8_t>(getr_depth(depth, c)),
                                     static_cast<std::uint8_t>(getg_depth(depth, c)),
                                     static_cast<std::uint8_t>(getb_depth(depth, c))});
        }
    destroy_bitmap(b);
    return out;
}

// ---- The position line -------------------------------------------------------------------------

constexpr Rect POSITION_AREA{POSITION_LINE_X, POSITION_LINE_Y, 200, 8};

bool lit(BITMAP* b, int x, int y) { return getpixel(b, x, y) == makecol(255, 255, 255); }

// The line T shows at the top-left inside the border, in the library's 8 by 8 font on black.
// Each cell of 8 pixels is the first character whose glyph lights the same pixels (pixels as
// the library's 16-bit colour has them), else '?'.
std::string position_line(const Frame& f, int ox, int oy)
{
    for (int y = 0; y < POSITION_AREA.h; ++y)
        for (int x = 0; x < POSITION_AREA.w; ++x)
            if (!f.holds(ox + POSITION_AREA.x + x, oy + POSITION_AREA.y + y))
                fail("the picture is smaller than the position line");
    BITMAP* shot = create_bitmap(POSITION_AREA.w, POSITION_AREA.h);
    for (int y = 0; y < POSITION_AREA.h; ++y)
        for (int x = 0; x < POSITION_AREA.w; ++x) {
            const Rgb& p = f.at(ox + POSITION_AREA.x + x, oy + POSITION_AREA.y + y);
            putpixel(shot, x, y, makecol(p.r, p.g, p.b));
        }
    const char candidates[] = " 0123456789-Room,()";
    BITMAP* glyph = create_bitmap(8, 8);
    std::string text;
    for (int cell = 0; (cell + 1) * 8 <= shot->w; ++cell) {
        char found = '?';
        for (const char* c = candidates; *c && found == '?'; ++c) {
            const char s[2] = {*c, '\0'};
            clear_to_color(glyph, makecol(0, 0, 0));
            textout_ex(glyph, font, s, 0, 0, makecol(255, 255, 255), -1);
            bool same = true;
            for (int y = 0; y < 8 && same; ++y)
                for (int x = 0; x < 8 && same; ++x)
                    same = lit(glyph, x, y) == lit(shot, cell * 8 + x, y);
            if (same)
                found = *c;
        }
        text += found;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    destroy_bitmap(glyph);
    destroy_bitmap(shot);
    return text;
}

// "Room N, (X,Y)", X and Y perhaps negative.
bool reads_as_place(const std::string& line)
{
    std::size_t i = 0;
    const auto word = [&](const char* w) {
        const std::size_t n = std::strlen(w);
        if (line.compare(i, n, w) != 0)
            return false;
        i += n;
        return true;
    };
    const auto digits = [&](bool sign) {
        if (sign && i < line.size() && line[i] == '-')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        return i > start;
    };
    return word("Room ") && digits(false) && word(", (") && digits(true) && word(",") && digits(true) && word(")") &&
           i == line.size();
}

// ---- Checks ----------------------------------------------------------------------------------------

struct Check {
    enum Kind { PIXEL, BRIGHT, TEXT, ANY, ALL, SAME, SAME_REGION } kind = PIXEL;
    bool negated = false;
    Rect area;           // what it looks at
    int x2 = 0, y2 = 0;  // same-region: the second rectangle
    Rgb colour;          // pixel, any, all
    Frame want;          // text: the part of the drawn text compared; same: the picture
};

std::vector<Check> parse_checks(int argc, char** argv, int i)
{
    std::vector<Check> checks;
    const auto need = [&](int n) {
        if (i + n > argc)
            fail(std::string("too few arguments for ") + argv[i - 1]);
    };
    while (i < argc) {
        Check c;
        const std::string kind = argv[i++];
        if (kind == "not") {
            if (i >= argc)
                fail("not what?");
            c.negated = true;
        }
        const std::string what = c.negated ? argv[i++] : kind;
        if (what == "pixel") {
            need(3);
            c.kind = Check::PIXEL;
            c.area = Rect{number(argv[i]), number(argv[i + 1]), 1, 1};
            c.colour = colour(argv[i + 2]);
            i += 3;
        } else if (what == "bright") {
            need(3);
            c.kind = Check::BRIGHT;
            c.area = Rect{number(argv[i]), number(argv[i + 1]), 1, 1};
            const int level = number(argv[i + 2]);
            c.colour = Rgb{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                           static_cast<std::uint8_t>(level)};
            i += 3;
        } else if (what == "any" || what == "all") {
            need(5);
            c.kind = what == "any" ? Check::ANY : Check::ALL;
            c.area = Rect{number(argv[i]), number(argv[i + 1]), number(argv[i + 2]), number(argv[i + 3])};
            c.colour = colour(argv[i + 4]);
            i += 5;
        } else if (what == "text" || what == "coloured-text") {
            Rgb ink{255, 255, 255};
            if (what == "coloured-text") {
                need(1);
                ink = colour(argv[i++]);
            }
            need(4);
            c.kind = Check::TEXT;
            const std::string data = argv[i], text = argv[i + 1];
            const int x = number(argv[i + 2]), y = number(argv[i + 3]);
            i += 4;
            int extra[3] = {0, 0, 999};
            for (int k = 0; k < 3 && i < argc && is_number(argv[i]); ++k)
                extra[k] = number(argv[i++]);
            const int skip_top = extra[0], skip_left = extra[1], max_rows = extra[2];
            const Frame drawn = rendered(data, text, ink);
            const int h = std::min(drawn.height, max_rows);
            const int w = drawn.width - skip_left, rows = h - skip_top;
            if (w <= 0 || rows <= 0 || skip_left < 0 || skip_top < 0)
                fail("nothing of '" + text + "' is left to compare");
            c.area = Rect{x + skip_left, y + skip_top, w, rows};
            c.want.x = c.area.x;
            c.want.y = c.area.y;
            c.want.width = w;
            c.want.height = rows;
            for (int ty = skip_top; ty < h; ++ty)
                for (int tx = skip_left; tx < drawn.width; ++tx)
                    c.want.pixels.push_back(drawn.at(tx, ty));
        } else if (what == "same") {
            need(1);
            c.kind = Check::SAME;
            c.want = read_picture(argv[i++]);
            c.area = Rect{0, 0, c.want.width, c.want.height};
        } else if (what == "same-region") {
            need(6);
            c.kind = Check::SAME_REGION;
            c.area = Rect{number(argv[i]), number(argv[i + 1]), number(argv[i + 4]), number(argv[i + 5])};
            c.x2 = number(argv[i + 2]);
            c.y2 = number(argv[i + 3]);
            i += 6;
        } else {
            fail("no such check: '" + what + "'");
        }
        if (c.area.w <= 0 || c.area.h <= 0)
            fail("an empty rectangle for " + what);
        checks.push_back(c);
    }
    if (checks.empty())
        fail("no check given");
    return checks;
}

Rect looked_at(const Check& c)
{
    if (c.kind == Check::SAME_REGION)
        return joined(c.area, Rect{c.x2, c.y2, c.area.w, c.area.h});
    return c.area;
}

// Whether the check holds on the frame, before `not`; false where the frame lacks pixels it
// needs (a rectangle off the screen never matches).
bool holds_plain(const Check& c, const Frame& f, int screen_w, int screen_h)
{
    const Rect& a = c.area;
    const Rect all = looked_at(c);
    if (!f.holds(all.x, all.y) || !f.holds(all.x + all.w - 1, all.y + all.h - 1))
        return false;
    switch (c.kind) {
    case Check::PIXEL: return f.at(a.x, a.y) == c.colour;
    case Check::BRIGHT: {
        const Rgb& p = f.at(a.x, a.y);
        return p.r >= c.colour.r && p.g >= c.colour.g && p.b >= c.colour.b;
    }
    case Check::ANY:
    case Check::ALL: {
        const bool want_all = c.kind == Check::ALL;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                if ((f.at(x, y) == c.colour) != want_all)
                    return !want_all;
        return want_all;
    }
    case Check::TEXT:
    case Check::SAME:
        if (c.kind == Check::SAME && (c.want.width != screen_w || c.want.height != screen_h))
            return false;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                if (f.at(x, y) != c.want.at(x, y))
                    return false;
        return true;
    case Check::SAME_REGION:
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
                if (f.at(a.x + x, a.y + y) != f.at(c.x2 + x, c.y2 + y))
                    return false;
        return true;
    }
    return false;
}

bool all_hold(const std::vector<Check>& checks, const Frame& f, int screen_w, int screen_h)
{
    for (const Check& c : checks)
        if (holds_plain(c, f, screen_w, screen_h) == c.negated)
            return false;
    return true;
}

// ---- Looking until it holds -------------------------------------------------------------------

struct Options {
    double within = -1;  // seconds; below 0: look once
    std::string out, from, differs_from;
    bool differs = false;
    int origin_x = 0, origin_y = 0;  // the frame on the screen
};

// Looks at the area until `good` says yes or the time is up. The frame that answered is
// checked again on the whole screen when a picture of it is wanted, so that the picture shows
// what held. Writes the picture; true when it held.
template <typename Good>
bool look_until(Source& source, const Options& o, const Rect& area, Good good)
{
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(
                                        std::chrono::duration<double>(std::max(o.within, 0.0)));
    const bool whole_wanted = !o.out.empty();
    for (;;) {
        Frame f = source.look(area);
        bool ok = good(f);
        if (ok && whole_wanted && source.live()) {
            f = source.whole();
            ok = good(f);
        }
        if (ok) {
            if (whole_wanted)
                write_picture(source.live() ? f : source.whole(), o.out);
            return true;
        }
        const auto now = clock::now();
        if (o.within < 0 || now >= end || !source.live())
            break;
        std::this_thread::sleep_for(std::min<clock::duration>(POLL, end - now));
    }
    if (whole_wanted)
        write_picture(source.whole(), o.out);
    return false;
}

Rect clipped(const Rect& r, int w, int h)
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    return Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

int run(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc)
            fail(opt + " needs a value");
        const char* value = argv[++i];
        if (opt == "--within") {
            char* end = nullptr;
            o.within = std::strtod(value, &end);
            if (end == value || *end != '\0' || o.within < 0)
                fail(std::string("not a number of seconds: '") + value + "'");
        } else if (opt == "--out") {
            o.out = value;
        } else if (opt == "--from") {
            o.from = value;
        } else if (opt == "--origin") {
            if (std::sscanf(value, "%d,%d", &o.origin_x, &o.origin_y) != 2 || o.origin_x < 0 || o.origin_y < 0)
                fail(std::string("not a place X,Y: '") + value + "'");
        } else if (opt == "--not") {
            o.differs_from = value;
            o.differs = true;
        } else {
            fail("no such option: " + opt);
        }
    }
    if (i >= argc)
        fail("what to look for?");
    const std::string mode = argv[i];

    if (mode == "size") {
        if (argc - i < 3)
            fail("size DATA.DAT|- TEXT...");
        FONT* f = font_of(argv[i + 1]);
        for (int k = i + 2; k < argc; ++k)
            std::printf("%d %d\n", text_length(f, argv[k]), text_height(f));
        return 0;
    }
    if (mode == "shot") {
        if (argc - i != 2)
            fail("shot FILE.png");
        Source source("");
        write_picture(source.whole(), argv[i + 1]);
        return 0;
    }

    Source source(o.from);
    const int sw = source.width(), sh = source.height();
    if (mode == "colour") {
        if (argc - i != 3)
            fail("colour X Y");
        const int x = number(argv[i + 1]), y = number(argv[i + 2]);
        if (x < 0 || y < 0 || x >= sw || y >= sh)
            fail("the pixel is off the picture");
        const Frame f = source.look(Rect{x, y, 1, 1});
        const Rgb& p = f.at(x, y);
        std::printf("%d,%d,%d\n", p.r, p.g, p.b);
        if (!o.out.empty())
            write_picture(source.whole(), o.out);
        return 0;
    }
    if (mode == "position") {
        if (argc - i != 1)
            fail("position takes no arguments");
        std::string line;
        const bool waiting = o.within >= 0;
        const Rect area{o.origin_x + POSITION_AREA.x, o.origin_y + POSITION_AREA.y, POSITION_AREA.w, POSITION_AREA.h};
        const bool ok = look_until(source, o, area, [&](const Frame& f) {
            line = position_line(f, o.origin_x, o.origin_y);
            return !waiting || (reads_as_place(line) && (!o.differs || line != o.differs_from));
        });
        std::printf("%s\n", line.c_str());
        return ok ? 0 : 1;
    }

    const std::vector<Check> checks = parse_checks(argc, argv, i);
    Rect area;
    for (const Check& c : checks)
        area = joined(area, looked_at(c));
    area = clipped(area, sw, sh);
    return look_until(source, o, area, [&](const Frame& f) { return all_hold(checks, f, sw, sh); }) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "screen_probe: cannot start the library\n");
        return 2;
    }
    set_color_depth(16);
    return run(argc, argv);
}
END_OF_MAIN()
