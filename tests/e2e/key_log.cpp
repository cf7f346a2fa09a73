// Tells what the X server delivered to a window's keyboard, with the server's own times, so a
// test knows how long a tap was really held whatever the sleeps between its halves became.
// Usage: key_log WINDOW_ID. Prints, one line each and at once:
//   ready WINDOW      listening; WINDOW is its own, for asking the time
//   press NAME TIME   the window got a key press (NAME: the key's unshifted keysym, as xdotool
//   release NAME TIME names it; TIME: the server's, in ms)
//   now TIME          the server's time, asked for by a property change on its own window
// Other clients' selections are their own: listening changes nothing the game receives.
// Ends when the window is destroyed or the display goes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

// The window's children too: a key event goes to the innermost window that asks for it, which
// may be a child the game draws in.
void select_keys_below(Display* d, Window w)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XSelectInput(d, children[i], KeyPressMask | KeyReleaseMask);
        select_keys_below(d, children[i]);
    }
    if (children)
        XFree(children);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: key_log WINDOW_ID\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "key_log: no display\n");
        return 1;
    }
    const Window watched = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, own, PropertyChangeMask);
    XSelectInput(d, watched, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    select_keys_below(d, watched);
    XSync(d, False);
    std::printf("ready 0x%lx\n", static_cast<unsigned long>(own));
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == DestroyNotify && e.xdestroywindow.window == watched)
            break;
        if (e.type == PropertyNotify && e.xproperty.window == own) {
            std::printf("now %lu\n", static_cast<unsigned long>(e.xproperty.time));
        } else if (e.type == KeyPress || e.type == KeyRelease) {
            const char* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
            std::printf("%s %s %lu\n", e.type == KeyPress ? "press" : "release", name ? name : "?",
                        static_cast<unsigned long>(e.xkey.time));
        } else {
            continue;
        }
        std::fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}
