// Paints a 256 by 256 window at (10, 20) of the screen with pixel values straight from the
// visual: on a 16-bit screen every value once (value y * 256 + x at x, y), on a deeper one
// red y, green x and blue a mix of both. Prints "ready" once painted, then waits to be killed.
// For checking that screen_probe reads colours as xwd and ImageMagick do.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "paint_colours: no display\n");
        return 1;
    }
    const int s = DefaultScreen(d);
    XSetWindowAttributes a = {};
    a.override_redirect = True;
    a.event_mask = ExposureMask;
    const Window w = XCreateWindow(d, RootWindow(d, s), 10, 20, 256, 256, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
    XMapWindow(d, w);
    XEvent e;
    do
        XNextEvent(d, &e);
    while (e.type != Expose);
    const int depth = DefaultDepth(d, s);
    XImage* image =
        XCreateImage(d, DefaultVisual(d, s), static_cast<unsigned>(depth), ZPixmap, 0, nullptr, 256, 256, 32, 0);
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned long p = static_cast<unsigned long>(y * 256 + x);
            if (depth > 16)
                p = static_cast<unsigned long>(y) << 16 | static_cast<unsigned long>(x) << 8 |
                    static_cast<unsigned long>((x * 7 + y * 13) & 255);
            XPutPixel(image, x, y, p);
        }
    XPutImage(d, w, DefaultGC(d, s), image, 0, 0, 0, 0, 256, 256);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    pause();
    return 0;
}
