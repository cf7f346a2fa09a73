// The game's own X connection: opened on the first question, kept for the run (the icon's
// pixmaps live as long as it does), used only from the game's thread.
#include "devices/desktop.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "devices/desktop_room.h"

namespace {

// The connection, and what the game told the manager through it.
struct DesktopLink {
    Display* desk = nullptr;
    bool tried = false;
    std::vector<uint32_t> icon;
    Window dressed = 0;  // the window whose state is watched
    Pixmap icon_pixmap = 0;
    Pixmap icon_mask = 0;
    bool manager_whole = false;  // the window's state, as last read: fullscreen, maximised, or screen-sized
    Window clock = 0;            // an unmapped window of ours, whose property changes tell the server's time
    // The room as last read: the work area's corner and size, the decorations.
    int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
    int frame_left = 0, frame_right = 0, frame_top = 0, frame_bottom = 0;
    // Where the window's top-left corner was before it last left for the whole screen.
    bool placed = false;
    int placed_x = 0, placed_y = 0;
    int window_w = 0, window_h = 0;  // the window's size as the server last told it
    bool focus_out_seen = false;     // the window lost the focus, or a grab took the keyboard
    // Until when the game takes the focus back after its own switch (zero: not now).
    std::chrono::steady_clock::time_point claim_focus_until;
    // The decorations as the manager with this check window told them (empty: no answer).
    Window extents_manager = 0;
    std::vector<long> extents;
    bool shown_whole = false;  // the mode shown last is the whole screen (undecorated)
};

DesktopLink desktop;

// How long the decorations' answer is waited for: a manager that lists the request among
// those it supports answers it, though a loaded machine or a manager still starting (it names
// itself on the root before it reads its first request) may take a second or two (fluxbox lists
// it and never answers, so this is also how long its first window waits); one that does not
// list it may answer all the same, and is given a moment.
constexpr int FRAME_EXTENTS_PROMISED_WAIT_MS = 3000;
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

// A window manager that follows the desktop conventions names its check window on the root
// (0: none does).
Window manager_check_window()
{
    const Window root = DefaultRootWindow(desktop.desk);
    const std::vector<long> check = cardinals(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return check.empty() ? 0 : static_cast<Window>(check[0]);
}

bool manager_announced() { return manager_check_window() != 0; }

// The manager lists the request among those it supports (_NET_SUPPORTED).
bool manager_supports(const char* name)
{
    const Atom wanted = atom(name);
    for (long a : cardinals(DefaultRootWindow(desktop.desk), "_NET_SUPPORTED", XA_ATOM))
        if (static_cast<Atom>(a) == wanted)
            return true;
    return false;
}

// The decorations a window of this manager gets (left, right, top, bottom): asked for on a
// window never mapped. Empty where no answer came.
std::vector<long> ask_frame_extents()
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
    return extents;
}

// The pixel value of a colour on a true-colour visual.
unsigned long visual_pixel(const Visual* v, uint32_t argb)
{
    // Finds the lowest set bit of the mask and the length of its run, then keeps that many top
    // bits of the 8-bit value. With a red mask of 0xF800 the shift is 11 and the run 5, so 0xff
    // becomes 31, then 0xF800. An empty mask must leave early, since the search for a set bit
    // would not end.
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

// The server's time now: the moment an empty change of a property of ours is stamped with.
Time server_time()
{
    if (!desktop.clock) {
        XSetWindowAttributes a = {};
        a.event_mask = PropertyChangeMask;
        desktop.clock = XCreateWindow(desktop.desk, DefaultRootWindow(desktop.desk), -1, -1, 1, 1, 0, 0, InputOnly,
                                      CopyFromParent, CWEventMask, &a);
    }
    const Atom tick = atom("_DRAVNOR_TIME");
    XChangeProperty(desktop.desk, desktop.clock, tick, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XEvent e;
    XIfEvent(
        desktop.desk, &e,
        [](Display*, XEvent* ev, XPointer arg) -> Bool {
            return ev->type == PropertyNotify && ev->xproperty.window == *reinterpret_cast<Window*>(arg);
        },
        reinterpret_cast<XPointer>(&desktop.clock));
    return e.xproperty.time;
}

bool window_mapped(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(desktop.desk, w, &a) && a.map_state != IsUnmapped;
}

bool has_state(Window w, const char* name)
{
    const Atom wanted = atom(name);
    for (long s : cardinals(w, "_NET_WM_STATE", XA_ATOM))
        if (static_cast<Atom>(s) == wanted)
            return true;
    return false;
}

void tell_manager(Window w, const char* type, long l0, long l1, long l2, long l3)
{
    XEvent ask = {};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = w;
    ask.xclient.message_type = atom(type);
    ask.xclient.format = 32;
    ask.xclient.data.l[0] = l0;
    ask.xclient.data.l[1] = l1;
    ask.xclient.data.l[2] = l2;
    ask.xclient.data.l[3] = l3;
    XSendEvent(desktop.desk, DefaultRootWindow(desktop.desk), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ask);
}

// The window may be made as large as the screen, and no other size: the manager's fullscreen
// is then offered where a manager offers it only to windows that can take the screen's size,
// and the game answers it with its own whole screen. Its position is its own top-left corner.
void set_size_hints(Window w)
{
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    XGetWMNormalHints(desktop.desk, w, hints, &supplied);
    const int screen_number = DefaultScreen(desktop.desk);
    const int screen_w = DisplayWidth(desktop.desk, screen_number);
    const int screen_h = DisplayHeight(desktop.desk, screen_number);
    const int w_now = SCREEN_W, h_now = SCREEN_H;
    hints->flags |= PMinSize | PMaxSize | PBaseSize | PResizeInc | PWinGravity;
    hints->min_width = hints->base_width = w_now;
    hints->min_height = hints->base_height = h_now;
    hints->max_width = std::max(w_now, screen_w);
    hints->max_height = std::max(h_now, screen_h);
    hints->width_inc = std::max(1, screen_w - w_now);
    hints->height_inc = std::max(1, screen_h - h_now);
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(desktop.desk, w, hints);
    XFree(hints);
}

// Where the window's top-left corner is on the screen.
bool window_corner(Window w, int& x, int& y)
{
    Window child = 0;
    return XTranslateCoordinates(desktop.desk, w, DefaultRootWindow(desktop.desk), 0, 0, &x, &y, &child);
}

// The window's top-left corner where the work area holds it and its decorations whole: where
// it was before it last left, else centred; and its size the mode's, which a manager may not
// have given it (weston, ignoring the mode's resize of a window it still held fullscreen, then
// gave back the size the window had when it took it: the screen's). The corner asked for is
// given back in x and y.
void place_window(Window w, int& x, int& y)
{
    const int outer_w = SCREEN_W + desktop.frame_left + desktop.frame_right;
    const int outer_h = SCREEN_H + desktop.frame_top + desktop.frame_bottom;
    const int left = desktop.area_x + desktop.frame_left, top = desktop.area_y + desktop.frame_top;
    const int right = desktop.area_x + desktop.area_w - desktop.frame_right - SCREEN_W;
    const int bottom = desktop.area_y + desktop.area_h - desktop.frame_bottom - SCREEN_H;
    x = left + std::max(0, (desktop.area_w - outer_w) / 2);
    y = top + std::max(0, (desktop.area_h - outer_h) / 2);
    if (desktop.placed && desktop.placed_x >= left && desktop.placed_x <= right && desktop.placed_y >= top &&
        desktop.placed_y <= bottom) {
        x = desktop.placed_x;
        y = desktop.placed_y;
    }
    XMoveResizeWindow(desktop.desk, w, x, y, static_cast<unsigned>(SCREEN_W), static_cast<unsigned>(SCREEN_H));
}

constexpr int MANAGE_WAIT_MS = 1000;

// Until the manager has taken the window as it was mapped again (its WM_STATE set Normal
// after the map), for at most MANAGE_WAIT_MS: a request that comes while the manager is still
// framing the window may find the frame's offset kept (fluxbox drew the whole screen a title
// bar low).
void wait_until_managed(Window w)
{
    const Atom wm_state = atom("WM_STATE");
    struct Watched {
        Window w;
        Atom a;
    } watched = {w, wm_state};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MANAGE_WAIT_MS);
    while (std::chrono::steady_clock::now() < until) {
        XEvent e;
        XSync(desktop.desk, False);
        if (XCheckIfEvent(
                desktop.desk, &e,
                [](Display*, XEvent* ev, XPointer arg) -> Bool {
                    const Watched* k = reinterpret_cast<const Watched*>(arg);
                    return ev->type == PropertyNotify && ev->xproperty.window == k->w && ev->xproperty.atom == k->a;
                },
                reinterpret_cast<XPointer>(&watched))) {
            const std::vector<long> now = cardinals(w, "WM_STATE", wm_state);
            if (!now.empty() && now[0] == NormalState)
                return;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// Whether the window's state shows the item within MANAGE_WAIT_MS.
bool state_comes(Window w, const char* name)
{
    XFlush(desktop.desk);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MANAGE_WAIT_MS);
    while (!has_state(w, name)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether the window and its decorations are whole inside the work area.
bool window_whole_in_area(Window w)
{
    int x = 0, y = 0;
    if (!window_corner(w, x, y))
        return true;
    return x - desktop.frame_left >= desktop.area_x && y - desktop.frame_top >= desktop.area_y &&
           x + SCREEN_W + desktop.frame_right <= desktop.area_x + desktop.area_w &&
           y + SCREEN_H + desktop.frame_bottom <= desktop.area_y + desktop.area_h;
}

constexpr int PLACED_WHOLE_MS = 250;

// Until the state's item is gone, for at most MANAGE_WAIT_MS.
void wait_state_gone(Window w, const char* name)
{
    XFlush(desktop.desk);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MANAGE_WAIT_MS);
    while (has_state(w, name) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// weston takes no move of a window it shows, and a window mapped again while it sits in
// weston's decorations (the manager's own fullscreen taken back: the game's whole screen,
// now decorated) is put where it sat inside them, taken as a place on the screen: 26 columns
// off the screen's left, further at each map. A window mapped again from weston's fullscreen
// sits at the corner of its frame, and weston places it itself, whole (as F11 back does). So
// where the window has not come to the corner asked for, nor stands whole in the work area,
// within MANAGE_WAIT_MS, it goes back that way: the fullscreen state asked for, the window
// withdrawn and mapped again, the state removed, its size the mode's. Asked only on the way
// back from the game's whole screen whose fullscreen state the manager took back itself; a
// manager that moves the window as asked, or leaves it whole, goes no further than the wait.
void put_back_where_move_ignored(Window w, int x, int y)
{
    XFlush(desktop.desk);
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::milliseconds(MANAGE_WAIT_MS);
    for (;;) {
        int at_x = 0, at_y = 0;
        if (window_corner(w, at_x, at_y) && at_x == x && at_y == y)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (window_whole_in_area(w) && (now >= until || now - start >= std::chrono::milliseconds(PLACED_WHOLE_MS)))
            return;
        if (now >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!manager_supports("_NET_WM_STATE_FULLSCREEN"))
        return;
    const long full = static_cast<long>(atom("_NET_WM_STATE_FULLSCREEN"));
    tell_manager(w, "_NET_WM_STATE", 1, full, 0, 1);  // add, asked by an application
    if (!state_comes(w, "_NET_WM_STATE_FULLSCREEN"))
        return;
    XWithdrawWindow(desktop.desk, w, DefaultScreen(desktop.desk));
    XSync(desktop.desk, False);
    XMapWindow(desktop.desk, w);
    wait_until_managed(w);
    if (has_state(w, "_NET_WM_STATE_FULLSCREEN")) {
        tell_manager(w, "_NET_WM_STATE", 0, full, 0, 1);  // remove
        wait_state_gone(w, "_NET_WM_STATE_FULLSCREEN");
    }
    XResizeWindow(desktop.desk, w, static_cast<unsigned>(SCREEN_W), static_cast<unsigned>(SCREEN_H));
}

constexpr int FOCUS_WAIT_MS = 400;
constexpr int FOCUS_CLAIM_MS = 3000;

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The focus set on the window if it is viewable; the error of a window that stopped being so
// in between is swallowed (it would end the program).
void take_focus(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(desktop.desk, w, &a) || a.map_state != IsViewable)
        return;
    XSync(desktop.desk, False);
    XErrorHandler was = XSetErrorHandler(ignore_x_error);
    XSetInputFocus(desktop.desk, w, RevertToParent, CurrentTime);
    XSync(desktop.desk, False);
    XSetErrorHandler(was);
}

// One of the three states is enough, so a window maximised in one direction only also counts as
// whole.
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

// The decorations of this manager's windows: asked once of each manager (they are the same at
// every switch; fluxbox promises the answer and never gives it for a window it does not
// manage, which cost the whole wait at every F11), else, where no answer came, those the
// manager puts on the game's own window while it shows it decorated.
std::vector<long> manager_frame_extents(Window manager)
{
    if (manager != desktop.extents_manager) {
        desktop.extents_manager = manager;
        desktop.extents = ask_frame_extents();
    }
    if (desktop.extents.size() < 4 && desktop.dressed && !desktop.shown_whole &&
        !state_wants_whole_screen(desktop.dressed)) {
        const std::vector<long> own = cardinals(desktop.dressed, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (own.size() >= 4)
            desktop.extents = own;
    }
    return desktop.extents;
}

}  // namespace

DesktopRoom read_desktop_room()
{
    DesktopFacts facts;
    Window manager = 0;
    int w = 0, h = 0;
    if (get_desktop_resolution(&w, &h) == 0) {
        facts.screen_w = w;
        facts.screen_h = h;
    }
    if (connection()) {
        const int screen_number = DefaultScreen(desktop.desk);
        facts.screen_w = DisplayWidth(desktop.desk, screen_number);
        facts.screen_h = DisplayHeight(desktop.desk, screen_number);
        manager = manager_check_window();
        facts.manager = manager != 0;
    }
    if (facts.manager) {
        const Window root = DefaultRootWindow(desktop.desk);
        facts.work_areas = cardinals(root, "_NET_WORKAREA", XA_CARDINAL);
        const std::vector<long> current = cardinals(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
        if (!current.empty())
            facts.current_desktop = current[0];
        facts.frame = manager_frame_extents(manager);
    }
    const DesktopRoomFacts decided = decide_desktop_room(facts);
    const DesktopRoom& room = decided.room;
    desktop.area_x = decided.area_x;
    desktop.area_y = decided.area_y;
    desktop.area_w = room.area_w;
    desktop.area_h = room.area_h;
    desktop.frame_left = room.frame_left;
    desktop.frame_right = room.frame_right;
    desktop.frame_top = room.frame_top;
    desktop.frame_bottom = room.frame_bottom;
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
    set_size_hints(w);
    if (w != desktop.dressed) {
        XSelectInput(desktop.desk, w, PropertyChangeMask | StructureNotifyMask | FocusChangeMask);
        desktop.dressed = w;
    }
    XFlush(desktop.desk);
}

// Where the window was is noted only while the manager shows it as the player left it: a
// window the manager has maximised or made fullscreen (the wish the game is answering) stands
// where the manager put it for that, and coming back there is not coming back where it was
// (metacity maximises it to the work area's top-left corner, at its own size: the window came
// back there, not where the player had it). The place noted before then is kept.
void leave_game_window(bool windowed, bool to_fullscreen)
{
    if (!connection() || !_xwin.wm_window)
        return;
    const Window w = _xwin.wm_window;
    if (windowed && window_mapped(w) && !state_wants_whole_screen(w))
        desktop.placed = window_corner(w, desktop.placed_x, desktop.placed_y);
    // The window is withdrawn here, before its hints change, and the library's own unmap
    // finds it unmapped: a manager that sees the hints change on a window it still manages
    // acts on them there (metacity took the window out of its frame for the undecorated hint
    // while the library unmapped it, then showed it again itself, and the library, which waits
    // for the map it asks for to be told, waited for ever). The manager reads the unmap before
    // the hints, and meets the library's map as a fresh window's.
    XWithdrawWindow(desktop.desk, w, DefaultScreen(desktop.desk));
    // The window keeps its number through the change: a manager that weighs new windows
    // against the player's last action (metacity, mutter) then finds this one as fresh.
    const long now = static_cast<long>(server_time());
    XChangeProperty(desktop.desk, w, atom("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&now), 1);
    // The whole screen undecorated from its map on: a manager that frames the screen-sized
    // window before it takes the fullscreen request (fluxbox) kept the title bar's offset.
    const Atom motif = atom("_MOTIF_WM_HINTS");
    if (to_fullscreen) {
        const long undecorated[5] = {2, 0, 0, 0, 0};  // flags: decorations given; none
        XChangeProperty(desktop.desk, w, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(undecorated), 5);
    } else {
        XDeleteProperty(desktop.desk, w, motif);
    }
    // In place before the library maps the window on its own connection: sent alone, these
    // requests were taken by the server after the library's (always, as its events showed),
    // and a manager that read the window on its new map first decorated the whole screen
    // (fluxbox kept the title bar's 19 rows above it).
    XSync(desktop.desk, False);
}

void show_game_window(bool fullscreen)
{
    if (!connection() || !_xwin.wm_window || !manager_announced())
        return;
    const Window w = _xwin.wm_window;
    const bool was_whole = desktop.shown_whole;
    desktop.shown_whole = fullscreen;
    const Atom state = atom("_NET_WM_STATE");
    const long full = static_cast<long>(atom("_NET_WM_STATE_FULLSCREEN"));
    const long now = static_cast<long>(server_time());
    XChangeProperty(desktop.desk, w, atom("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&now), 1);
    if (!window_mapped(w)) {
        // A window not yet mapped says its state itself; the manager reads it as it maps it.
        if (fullscreen)
            XChangeProperty(desktop.desk, w, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&full), 1);
        else
            XDeleteProperty(desktop.desk, w, state);
    } else if (fullscreen) {
        wait_until_managed(w);
        tell_manager(w, "_NET_WM_STATE", 1, full, 0, 1);  // add, asked by an application
        // A request that met the window still being framed is lost (marco, now and then):
        // asked again once where the state does not come.
        if (!state_comes(w, "_NET_WM_STATE_FULLSCREEN"))
            tell_manager(w, "_NET_WM_STATE", 1, full, 0, 1);
    } else {
        // The manager may keep a state through the new map (most forget it): the window is
        // placed once it has given it up, or the manager may give it its size back after.
        const bool state_kept = has_state(w, "_NET_WM_STATE_FULLSCREEN");
        if (state_kept) {
            tell_manager(w, "_NET_WM_STATE", 0, full, 0, 1);
            XFlush(desktop.desk);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MANAGE_WAIT_MS);
            while (has_state(w, "_NET_WM_STATE_FULLSCREEN") && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        int x = 0, y = 0;
        place_window(w, x, y);
        // (Only back from the whole screen whose state the manager took back itself.)
        if (was_whole && !state_kept)
            put_back_where_move_ignored(w, x, y);
    }
    // The focus the switch took from the window, given back through the manager.
    if (manager_supports("_NET_ACTIVE_WINDOW")) {
        const std::vector<long> active = cardinals(DefaultRootWindow(desktop.desk), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        tell_manager(w, "_NET_ACTIVE_WINDOW", 1, now, active.empty() ? 0 : active[0], 0);
    }
    XFlush(desktop.desk);
    // A manager that keeps it from a window it finds mapped anew (metacity, now and then):
    // the player's key was the game's, and the game takes the focus back itself, here and at
    // the polls that follow, until the window has had it once or FOCUS_CLAIM_MS have passed.
    desktop.claim_focus_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(FOCUS_CLAIM_MS);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(FOCUS_WAIT_MS);
    while (!game_keeps_focus() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    claim_focus();
}

void claim_focus()
{
    if (!desktop.desk || !_xwin.wm_window || desktop.claim_focus_until == std::chrono::steady_clock::time_point())
        return;
    if (game_keeps_focus() || std::chrono::steady_clock::now() >= desktop.claim_focus_until) {
        desktop.claim_focus_until = {};
        return;
    }
    take_focus(_xwin.wm_window);
}

bool game_keeps_focus()
{
    if (!connection() || !_xwin.wm_window)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(desktop.desk, &focus, &revert);
    return focus == _xwin.wm_window || focus == _xwin.window;
}

bool take_focus_out()
{
    const bool seen = desktop.focus_out_seen;
    desktop.focus_out_seen = false;
    return seen;
}

int window_manager_wish()
{
    if (!desktop.desk || !desktop.dressed)
        return 0;
    claim_focus();
    const Atom state = atom("_NET_WM_STATE");
    bool state_changed = false, size_changed = false;
    while (XPending(desktop.desk)) {
        XEvent e;
        XNextEvent(desktop.desk, &e);
        if (e.type == PropertyNotify && e.xproperty.window == desktop.dressed && e.xproperty.atom == state)
            state_changed = true;
        if (e.type == FocusOut && e.xfocus.window == desktop.dressed)
            desktop.focus_out_seen = true;
        if (e.type == ConfigureNotify && e.xconfigure.window == desktop.dressed &&
            (e.xconfigure.width != desktop.window_w || e.xconfigure.height != desktop.window_h)) {
            desktop.window_w = e.xconfigure.width;
            desktop.window_h = e.xconfigure.height;
            size_changed = true;
        }
    }
    if (!state_changed && !size_changed)
        return 0;
    // The state says what the manager did; a window made as large as the screen without a
    // word of it (a manager's own key) is a wish for the whole screen too.
    const int screen_number = DefaultScreen(desktop.desk);
    const bool screen_sized = manager_announced() && desktop.window_w == DisplayWidth(desktop.desk, screen_number) &&
                              desktop.window_h == DisplayHeight(desktop.desk, screen_number);
    const bool whole = state_wants_whole_screen(desktop.dressed) || (!state_changed && screen_sized);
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
        if (desktop.clock)
            XDestroyWindow(desktop.desk, desktop.clock);
        XCloseDisplay(desktop.desk);
    }
    desktop = DesktopLink();
}
