// The game's own X connection: opened on the first question, kept for the run (the icon's
// pixmaps live as long as it does), used only from the game's thread.
#include "devices/desktop.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

// The connection, and what the game told the manager through it.
struct DesktopLink {
    Display* desk = nullptr;
    bool tried = false;
    std::vector<uint32_t> icon;
    Window dressed = 0;  // the window whose state is watched
    Pixmap icon_pixmap = 0;
    Pixmap icon_mask = 0;
    bool manager_whole = false;  // the window's state, as last read: fullscreen or maximised
};

DesktopLink desktop;

// How long the decorations' answer is waited for: a manager that lists the request among
// those it supports answers it, though a loaded machine or a manager still starting (it names
// itself on the root before it reads its first request) may take seconds; one that does not
// list it may answer all the same, and is given a moment.
constexpr int FRAME_EXTENTS_PROMISED_WAIT_MS = 10000;
constexpr int FRAME_EXTENTS_WAIT_MS = 500;

Display* connection()
{
    if (!desktop.tried) {
        desktop.tried = true;
        desktop.desk = XOpenDisplay(nullptr);
    }
    return desktop.desk;
}

Atom atom(const char* name) { return XInternAtom(desktop.desk, name, False); }

// A property of 32-bit items (longs in Xlib's hands); empty when absent.
std::vector<long> cardinals(Window w, const char* name, Atom type)
{
    std::vector<long> out;
    Atom got_type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(desktop.desk, w, atom(name), 0, 1024, False, type, &got_type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const long* items = reinterpret_cast<const long*>(data);
        out.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return out;
}

// A window manager that follows the desktop conventions names its check window on the root.
bool manager_announced()
{
    const Window root = DefaultRootWindow(desktop.desk);
    const std::vector<long> check = cardinals(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !check.empty() && check[0] != 0;
}

// The manager lists the request among those it supports (_NET_SUPPORTED).
bool manager_supports(const char* name)
{
    const Atom wanted = atom(name);
    for (long a : cardinals(DefaultRootWindow(desktop.desk), "_NET_SUPPORTED", XA_ATOM))
        if (static_cast<Atom>(a) == wanted)
            return true;
    return false;
}

// The decorations a window of this manager gets: asked for on a window never mapped.
bool ask_frame_extents(DesktopRoom& room)
{
    const Window root = DefaultRootWindow(desktop.desk);
    const int wait_ms =
        manager_supports("_NET_REQUEST_FRAME_EXTENTS") ? FRAME_EXTENTS_PROMISED_WAIT_MS : FRAME_EXTENTS_WAIT_MS;
    const Window probe = XCreateSimpleWindow(desktop.desk, root, 0, 0, FRAME_W, FRAME_H, 0, 0, 0);
    XSelectInput(desktop.desk, probe, PropertyChangeMask);
    XEvent ask = {};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = probe;
    ask.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    ask.xclient.format = 32;
    XSendEvent(desktop.desk, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XFlush(desktop.desk);
    std::vector<long> extents;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (extents.size() < 4 && std::chrono::steady_clock::now() < until) {
        extents = cardinals(probe, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() < 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(desktop.desk, probe);
    XSync(desktop.desk, True);  // the probe's events are of no use
    if (extents.size() < 4)
        return false;
    room.frame_left = static_cast<int>(extents[0]);
    room.frame_right = static_cast<int>(extents[1]);
    room.frame_top = static_cast<int>(extents[2]);
    room.frame_bottom = static_cast<int>(extents[3]);
    return true;
}

// The pixel value of a colour on a true-colour visual.
unsigned long visual_pixel(const Visual* v, uint32_t argb)
{
    auto channel = [](unsigned long mask, unsigned value) {
        if (!mask)
            return 0UL;
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        while ((mask >> (shift + bits)) & 1)
            ++bits;
        return (static_cast<unsigned long>(value) >> (8 - bits) << shift) & mask;
    };
    return channel(v->red_mask, (argb >> 16) & 0xff) | channel(v->green_mask, (argb >> 8) & 0xff) |
           channel(v->blue_mask, argb & 0xff);
}

// The icon of the given size within the _NET_WM_ICON list; nullptr when absent.
const uint32_t* icon_of_size(int size)
{
    for (size_t i = 0; i + 2 <= desktop.icon.size();) {
        const uint32_t w = desktop.icon[i], h = desktop.icon[i + 1];
        if (static_cast<int>(w) == size && static_cast<int>(h) == size && i + 2 + w * h <= desktop.icon.size())
            return &desktop.icon[i + 2];
        i += 2 + static_cast<size_t>(w) * h;
    }
    return nullptr;
}

// The old-style icon (WM_HINTS): a pixmap of the screen's depth and a mask.
void make_icon_pixmaps()
{
    const uint32_t* pixels = icon_of_size(32);
    const int screen_number = DefaultScreen(desktop.desk);
    Visual* visual = DefaultVisual(desktop.desk, screen_number);
    if (desktop.icon_pixmap || !pixels || visual->c_class != TrueColor)
        return;
    const int depth = DefaultDepth(desktop.desk, screen_number);
    const Window root = DefaultRootWindow(desktop.desk);
    XImage* image =
        XCreateImage(desktop.desk, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, 32, 32, 32, 0);
    if (!image)
        return;
    image->data = static_cast<char*>(calloc(static_cast<size_t>(image->bytes_per_line) * 32, 1));
    char mask_bits[32 * 4] = {};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t p = pixels[y * 32 + x];
            XPutPixel(image, x, y, visual_pixel(visual, p));
            if (p >> 24)
                mask_bits[y * 4 + x / 8] = static_cast<char>(mask_bits[y * 4 + x / 8] | (1 << (x % 8)));
        }
    desktop.icon_pixmap = XCreatePixmap(desktop.desk, root, 32, 32, static_cast<unsigned>(depth));
    GC gc = XCreateGC(desktop.desk, desktop.icon_pixmap, 0, nullptr);
    XPutImage(desktop.desk, desktop.icon_pixmap, gc, image, 0, 0, 0, 0, 32, 32);
    XFreeGC(desktop.desk, gc);
    XDestroyImage(image);
    desktop.icon_mask = XCreateBitmapFromData(desktop.desk, root, mask_bits, 32, 32);
}

bool state_wants_whole_screen(Window w)
{
    const Atom full = atom("_NET_WM_STATE_FULLSCREEN");
    const Atom tall = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom wide = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    for (long s : cardinals(w, "_NET_WM_STATE", XA_ATOM))
        if (static_cast<Atom>(s) == full || static_cast<Atom>(s) == tall || static_cast<Atom>(s) == wide)
            return true;
    return false;
}

}  // namespace

DesktopRoom read_desktop_room()
{
    DesktopRoom room;
    int w = 0, h = 0;
    if (get_desktop_resolution(&w, &h) == 0 && w > 0 && h > 0) {
        room.screen_w = w;
        room.screen_h = h;
    }
    room.announced = false;
    if (!connection())
        return room;
    const int screen_number = DefaultScreen(desktop.desk);
    room.screen_w = DisplayWidth(desktop.desk, screen_number);
    room.screen_h = DisplayHeight(desktop.desk, screen_number);
    if (!manager_announced())
        return room;
    room.announced = true;
    room.area_w = room.screen_w;
    room.area_h = room.screen_h;
    const Window root = DefaultRootWindow(desktop.desk);
    const std::vector<long> area = cardinals(root, "_NET_WORKAREA", XA_CARDINAL);
    const std::vector<long> current = cardinals(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    size_t at = current.empty() ? 0 : static_cast<size_t>(current[0]) * 4;
    if (at + 4 > area.size())
        at = 0;
    if (area.size() >= at + 4) {
        room.area_w = static_cast<int>(area[at + 2]);
        room.area_h = static_cast<int>(area[at + 3]);
    }
    if (!ask_frame_extents(room))
        assume_decorations(room);
    return room;
}

void set_window_icon(const std::vector<uint32_t>& net_wm_icon) { desktop.icon = net_wm_icon; }

void dress_game_window()
{
    // The library draws in a window of its own inside the one the manager manages.
    if (!connection() || !_xwin.wm_window)
        return;
    const Window w = _xwin.wm_window;
    if (!desktop.icon.empty()) {
        std::vector<long> items(desktop.icon.begin(), desktop.icon.end());
        XChangeProperty(desktop.desk, w, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
        make_icon_pixmaps();
        if (desktop.icon_pixmap) {
            XWMHints* hints = XGetWMHints(desktop.desk, w);
            XWMHints fresh = {};
            XWMHints* h = hints ? hints : &fresh;
            h->flags |= IconPixmapHint | IconMaskHint;
            h->icon_pixmap = desktop.icon_pixmap;
            h->icon_mask = desktop.icon_mask;
            XSetWMHints(desktop.desk, w, h);
            if (hints)
                XFree(hints);
        }
    }
    if (w != desktop.dressed) {
        XSelectInput(desktop.desk, w, PropertyChangeMask);
        desktop.dressed = w;
    }
    XFlush(desktop.desk);
}

void ask_manager_fullscreen(bool on)
{
    if (!connection() || !_xwin.wm_window || !manager_announced())
        return;
    const Window w = _xwin.wm_window;
    const Atom state = atom("_NET_WM_STATE");
    const long full = static_cast<long>(atom("_NET_WM_STATE_FULLSCREEN"));
    XWindowAttributes a;
    const bool mapped = XGetWindowAttributes(desktop.desk, w, &a) && a.map_state != IsUnmapped;
    if (!mapped) {
        // A window not yet mapped says its state itself; the manager reads it as it maps it.
        if (on)
            XChangeProperty(desktop.desk, w, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&full), 1);
        else
            XDeleteProperty(desktop.desk, w, state);
    } else {
        XEvent ask = {};
        ask.xclient.type = ClientMessage;
        ask.xclient.window = w;
        ask.xclient.message_type = state;
        ask.xclient.format = 32;
        ask.xclient.data.l[0] = on ? 1 : 0;  // add or remove
        ask.xclient.data.l[1] = full;
        ask.xclient.data.l[3] = 1;  // asked by an application
        XSendEvent(desktop.desk, DefaultRootWindow(desktop.desk), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    }
    XFlush(desktop.desk);
}

int window_manager_wish()
{
    if (!desktop.desk || !desktop.dressed)
        return 0;
    const Atom state = atom("_NET_WM_STATE");
    bool changed = false;
    while (XPending(desktop.desk)) {
        XEvent e;
        XNextEvent(desktop.desk, &e);
        changed =
            changed || (e.type == PropertyNotify && e.xproperty.window == desktop.dressed && e.xproperty.atom == state);
    }
    if (!changed)
        return 0;
    const bool whole = state_wants_whole_screen(desktop.dressed);
    if (whole == desktop.manager_whole)
        return 0;
    desktop.manager_whole = whole;
    return whole ? 1 : -1;
}

void reset_desktop()
{
    if (desktop.desk) {
        for (Pixmap p : {desktop.icon_pixmap, desktop.icon_mask})
            if (p)
                XFreePixmap(desktop.desk, p);
        XCloseDisplay(desktop.desk);
    }
    desktop = DesktopLink();
}
