// x_screen.cpp: the root window through XGetImage, its pixels split by the visual's masks.
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// One colour channel of the visual: where its bits lie, and the 8-bit value of each of its
// values as `xwd -root | convert` reports it: a narrower channel's bits repeated to fill
// eight (5 bits abcde: abcdeabc), a wider one's top eight.
struct Channel {
    unsigned long mask = 0;
    int shift = 0;
    // Indexed by the channel's bits shifted down to start at 0, so it has one entry for each value
    // the mask can carry; empty when the mask is 0.
    std::vector<std::uint8_t> to8;

    explicit Channel(unsigned long m) : mask(m)
    {
        // A mask of 0 must leave here: the loop below would never meet a set bit.
        if (mask == 0)
            return;
        while (((mask >> shift) & 1UL) == 0)
            ++shift;
        const unsigned long max = mask >> shift;
        // Counts the channel's width: mask 0xf800 gives shift 11, max 31 and bits 5.
        int bits = 0;
        while ((max >> bits) != 0)
            ++bits;
        to8.resize(max + 1);
        for (unsigned long v = 0; v <= max; ++v) {
            unsigned long eight = 0;
            // Each pass lays the value's bits one width lower. With 5 bits, at is 3 and then -2,
            // so 16 becomes 128 | 4 = 132 and 31 becomes 255; with 10 bits, at is -2 once, which
            // keeps the top eight.
            for (int at = 8 - bits; at > -bits; at -= bits)
                eight |= at >= 0 ? v << at : v >> -at;
            to8[v] = static_cast<std::uint8_t>(eight & 255UL);
        }
    }
    std::uint8_t of(unsigned long pixel) const { return mask ? to8[(pixel & mask) >> shift] : 0; }
};

bool host_is_lsb_first()
{
    const std::uint16_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// Set by the error handler, which has no other way to hand the code to grab().
int failed_request = 0;
// Returning lets a failed XGetImage come back as null; Xlib's default handler would end the
// process.
int note_error(Display*, XErrorEvent* e)
{
    failed_request = e->error_code;
    return 0;
}

}  // namespace

struct XScreen::Connection {
    Display* display = nullptr;
    Window root = 0;
    int width = 0, height = 0;
    Channel red{0}, green{0}, blue{0};
    std::vector<Rgb> colour_of;  // of every 16-bit pixel value, once needed
};

// Defined here, as is the destructor, because Connection is complete only in this file.
XScreen::XScreen() = default;

XScreen::~XScreen()
{
    if (c_ && c_->display)
        XCloseDisplay(c_->display);
}

bool XScreen::open(std::string& error)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        error = "cannot open the X display";
        return false;
    }
    c_ = std::make_unique<Connection>();
    // Stored before the visual is checked, so the destructor closes the display even when open()
    // then fails.
    c_->display = d;
    // Xlib keeps one handler for the whole process, so this replaces it for every display
    // connection.
    XSetErrorHandler(note_error);
    const int screen = DefaultScreen(d);
    c_->root = RootWindow(d, screen);
    c_->width = DisplayWidth(d, screen);
    c_->height = DisplayHeight(d, screen);
    const Visual* v = DefaultVisual(d, screen);
    if (v->c_class != TrueColor && v->c_class != DirectColor) {
        error = "the screen's visual has no colour masks";
        return false;
    }
    c_->red = Channel(v->red_mask);
    c_->green = Channel(v->green_mask);
    c_->blue = Channel(v->blue_mask);
    return true;
}

int XScreen::width() const { return c_ ? c_->width : 0; }
int XScreen::height() const { return c_ ? c_->height : 0; }

// Needs a successful open() first. Clips the rectangle to the screen and records the clipped
// corner in out, so a request at x = -5 of width 20 yields 15 columns starting at 0.
bool XScreen::grab(int x, int y, int w, int h, Frame& out, std::string& error)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, c_->width), y1 = std::min(y + h, c_->height);
    out = Frame{};
    out.x = x0;
    out.y = y0;
    // Wholly off the screen counts as success with no pixels; XGetImage would refuse such a
    // rectangle.
    if (x1 <= x0 || y1 <= y0)
        return true;
    failed_request = 0;
    XImage* image = XGetImage(c_->display, c_->root, x0, y0, static_cast<unsigned>(x1 - x0),
                              static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (!image) {
        error = "XGetImage failed (X error " + std::to_string(failed_request) + ")";
        return false;
    }
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const Channel& r = c_->red;
    const Channel& g = c_->green;
    const Channel& b = c_->blue;
    Rgb* to = out.pixels.data();
    // Rows can be read as whole integers only if the server's byte order is the host's.
    const bool native = image->byte_order == (host_is_lsb_first() ? LSBFirst : MSBFirst);
    // The screen's common layouts read straight from the image's rows; any other through Xlib.
    if (native && image->bits_per_pixel == 16) {
        // Every 16-bit value's colour at once, for a large rectangle (a whole screen).
        const bool table = out.pixels.size() > 65536;
        // Built once and kept for later grabs, as the masks are fixed by then. Exactly 256 by 256
        // pixels still goes without it.
        if (table && c_->colour_of.empty()) {
            c_->colour_of.resize(65536);
            for (unsigned long v = 0; v < 65536; ++v)
                c_->colour_of[v] = Rgb{r.of(v), g.of(v), b.of(v)};
        }
        for (int py = 0; py < out.height; ++py) {
            // Steps by bytes_per_line, since rows may be padded beyond their pixels.
            const auto* row = reinterpret_cast<const std::uint16_t*>(image->data + py * image->bytes_per_line);
            if (table)
                for (int px = 0; px < out.width; ++px)
                    *to++ = c_->colour_of[row[px]];
            else
                for (int px = 0; px < out.width; ++px)
                    *to++ = Rgb{r.of(row[px]), g.of(row[px]), b.of(row[px])};
        }
    } else if (native && image->bits_per_pixel == 32) {
        for (int py = 0; py < out.height; ++py) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + py * image->bytes_per_line);
            for (int px = 0; px < out.width; ++px)
                *to++ = Rgb{r.of(row[px]), g.of(row[px]), b.of(row[px])};
        }
    } else {
        // XGetPixel sorts out byte order and pixel size itself, at the cost of a call per pixel.
        for (int py = 0; py < out.height; ++py)
            for (int px = 0; px < out.width; ++px) {
                const unsigned long p = XGetPixel(image, px, py);
                *to++ = Rgb{r.of(p), g.of(p), b.of(p)};
            }
    }
    // Frees the pixel data too; out already has its own converted copy.
    XDestroyImage(image);
    return true;
}
