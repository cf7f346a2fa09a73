// Opening the display and switching it. The library cannot follow a resize of its window, so
// a switch opens the graphics mode anew (memory bitmaps survive it) and the presenter sends
// its picture again; the window tells the manager it may take the screen's size and no other,
// and the manager's fullscreen (or maximise, or a resize to the screen's size) is answered
// with the game's own whole screen, its taking back with the window.
#include "devices/display_mode.h"

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "devices/desktop.h"
#include "devices/presenter.h"
#include "devices/window_fit.h"

namespace {

constexpr int MANAGER_QUIET_MS = 1000;
using SteadyTicks = std::chrono::steady_clock::rep;
constexpr SteadyTicks SWITCH_FOCUS_GRACE = std::chrono::steady_clock::duration(std::chrono::seconds(1)).count();

SteadyTicks steady_now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// What the player and the manager asked of the display, and what it shows.
struct DisplaySwitching {
    int requested_scale = 0;
    bool whole_screen_wished = false;
    bool window_asked = false;
    bool fullscreen_now = false;
    DisplayPlan shown;                      // the plan of the mode set last
    std::atomic<bool> switch_asked{false};  // by the keyboard's thread
    // The manager's answers to the game's own switch are not the player's wishes.
    std::chrono::steady_clock::time_point manager_quiet_until;
    bool manager_wish_pending = false;
    bool manager_full = false;  // the window's state as the manager last changed it
    void (*switch_hook)(bool) = nullptr;
    // Read by the library's threads as the focus moves: a switch under way, and when the last
    // one ended.
    std::atomic<bool> switching{false};
    std::atomic<SteadyTicks> switch_ended{0};
};

DisplaySwitching display_switching;

// Sets the mode of the plan; false when the library refuses it. The whole screen is a window
// as large as the screen that the window manager shows without decorations over its panels
// (without a manager it covers the screen as it is): the keyboard is not grabbed, so Alt+Tab
// and the focus work there as in the window.
bool set_mode(const DisplayPlan& plan)
{
    if (screen)
        leave_game_window(!display_switching.fullscreen_now, plan.fullscreen);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, plan.w, plan.h, 0, 0) != 0)
        return false;
    display_switching.fullscreen_now = plan.fullscreen;
    display_switching.shown = plan;
    set_fit_presentation(plan.pic_w, plan.pic_h, plan.fullscreen ? (SCREEN_W - plan.pic_w) / 2 : 0,
                         plan.fullscreen ? (SCREEN_H - plan.pic_h) / 2 : 0);
    dress_game_window();
    // Once, on the window as it is mapped for this mode.
    show_game_window(plan.fullscreen);
    display_switching.manager_quiet_until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(MANAGER_QUIET_MS);
    return true;
}

// The window at scale 1, for a desktop too small for any window that fits.
DisplayPlan plain_window()
{
    DisplayPlan p;
    return p;
}

// The other mode than the one shown: a window where the player asks for one even where the
// unscaled one does not fit (then the largest fit window), the whole screen otherwise.
bool switch_mode(bool to_fullscreen)
{
    const DesktopRoom room = read_desktop_room();
    const DisplayPlan plan = to_fullscreen ? plan_display(room, display_switching.requested_scale, true)
                                           : plan_window(room, display_switching.requested_scale);
    display_switching.switching = true;
    const bool done = set_mode(plan);
    display_switching.switch_ended = steady_now();
    display_switching.switching = false;
    if (!done)
        return false;
    present_again();
    if (display_switching.switch_hook)
        display_switching.switch_hook(display_switching.fullscreen_now);
    return true;
}

}  // namespace

void choose_display(int scale, bool whole_screen, bool window_asked)
{
    display_switching.requested_scale = scale;
    display_switching.whole_screen_wished = whole_screen;
    display_switching.window_asked = window_asked && !whole_screen;
}

bool open_display()
{
    const DesktopRoom room = read_desktop_room();
    const DisplayPlan plan = display_switching.window_asked ? plan_window(room, display_switching.requested_scale)
                                                            : plan_display(room, display_switching.requested_scale,
                                                                           display_switching.whole_screen_wished);
    if (plan.scale_reduced && !plan.fit)
        std::fprintf(stderr, "dravnor: scale %d does not fit this desktop; the game is shown at scale %d\n",
                     display_switching.requested_scale, plan.scale);
    else if (plan.scale_reduced)
        std::fprintf(stderr, "dravnor: scale %d does not fit this desktop; the game is shown %d by %d\n",
                     display_switching.requested_scale, plan.pic_w, plan.pic_h);
    if (set_mode(plan))
        return true;
    // The window at scale 1 as a last try.
    return (plan.fullscreen || plan.scale != 1) && set_mode(plain_window());
}

void describe_display(char* out, size_t size)
{
    const DisplayPlan& p = display_switching.shown;
    const char* where = p.fullscreen ? "on the whole screen" : "in a window";
    if (p.fit)
        std::snprintf(out, size, "fit, %d by %d %s", p.pic_w, p.pic_h, where);
    else
        std::snprintf(out, size, "scale %d, %d by %d %s", p.scale, p.pic_w, p.pic_h, where);
}

bool focus_moves_with_switch()
{
    if (display_switching.switching)
        return true;
    const SteadyTicks ended = display_switching.switch_ended;
    return ended != 0 && steady_now() < ended + SWITCH_FOCUS_GRACE;
}

void ask_display_switch() { display_switching.switch_asked = true; }

bool take_display_switch_request() { return display_switching.switch_asked.exchange(false); }

bool serve_display_requests()
{
    if (!system_driver || !screen)
        return false;
    // What the manager did is weighed once the answers to the game's own switch are in: a
    // state that then disagrees with the mode shown is the player's wish.
    const int wish = window_manager_wish();
    if (wish != 0) {
        display_switching.manager_wish_pending = true;
        display_switching.manager_full = wish > 0;
    }
    bool manager = false;
    if (display_switching.manager_wish_pending &&
        std::chrono::steady_clock::now() >= display_switching.manager_quiet_until) {
        display_switching.manager_wish_pending = false;
        manager = display_switching.manager_full != display_switching.fullscreen_now;
    }
    if (!take_display_switch_request() && !manager)
        return false;
    const bool was = display_switching.fullscreen_now;
    if (!switch_mode(!was))
        switch_mode(was);  // back as it was, where the other mode cannot be set
    return true;
}

void set_display_switch_hook(void (*hook)(bool fullscreen)) { display_switching.switch_hook = hook; }

void reset_display_mode()
{
    // Field by field: the atomic cannot be assigned whole.
    DisplaySwitching& d = display_switching;
    d.requested_scale = 0;
    d.whole_screen_wished = false;
    d.window_asked = false;
    d.fullscreen_now = false;
    d.shown = DisplayPlan();
    d.switch_asked = false;
    d.manager_quiet_until = {};
    d.manager_wish_pending = false;
    d.manager_full = false;
    d.switch_hook = nullptr;
    d.switching = false;
    d.switch_ended = 0;
}
