// The live X screen as 8-bit red, green and blue: the root window read with XGetImage, its
// pixels split by the visual's masks and scaled as `xwd -root | convert` reports them. Kept
// apart from the probe's Allegro code: Xlib's and Allegro's headers do not mix.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// A rectangle of the screen or of a picture: where it lies, its size and its pixels, row by row.
struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<Rgb> pixels;
    bool holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    const Rgb& at(int px, int py) const
    {
        return pixels[static_cast<std::size_t>(py - y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(px - x)];
    }
};

class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // The display $DISPLAY names; false with the reason when it cannot be read.
    bool open(std::string& error);
    int width() const;
    int height() const;
    // The rectangle (clipped to the screen) into `out`.
    bool grab(int x, int y, int w, int h, Frame& out, std::string& error);

private:
    struct Connection;
    std::unique_ptr<Connection> c_;
};
