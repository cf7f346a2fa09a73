// Opening the display and switching it. The library cannot resize its window, so a switch
// opens the graphics mode anew (memory bitmaps survive it) and the presenter sends its picture
// again; the window tells the manager it cannot be resized (the library's min = max size
// hints), and a request for the whole screen from the manager is answered with the game's own.
#include "devices/display_mode.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>

#include "devices/desktop.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "devices/window_fit.h"

namespace {

int requested_scale = 0;
bool whole_screen_wished = false;
bool fullscreen_now = false;
std::atomic<bool> switch_asked{false};
void (*switch_hook)(bool) = nullptr;

// Sets the mode of the plan; false when the library refuses it.
bool set_mode(const DisplayPlan& plan)
{
    const int card = plan.fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    if (set_gfx_mode(card, plan.w, plan.h, 0, 0) != 0)
        return false;
    fullscreen_now = plan.fullscreen;
    set_presentation(plan.scale, plan.fullscreen ? (SCREEN_W - FRAME_W * plan.scale) / 2 : 0,
                     plan.fullscreen ? (SCREEN_H - FRAME_H * plan.scale) / 2 : 0);
    dress_game_window();
    return true;
}

// The window at scale 1, for a desktop too small for any window that fits.
DisplayPlan plain_window()
{
    DisplayPlan p;
    return p;
}

// The other mode than the one shown: a window where the player asks for one even when it
// does not fit whole (then at scale 1), the whole screen otherwise.
bool switch_mode(bool to_fullscreen)
{
    const DesktopRoom room = read_desktop_room();
    DisplayPlan plan = plan_display(room, requested_scale, to_fullscreen);
    if (!to_fullscreen && plan.fullscreen)
        plan = plain_window();
    ignore_focus_loss_of_switch();
    const bool done = set_mode(plan);
    ignore_focus_loss_of_switch();
    if (!done)
        return false;
    present_again();
    if (switch_hook)
        switch_hook(fullscreen_now);
    return true;
}

}  // namespace

void choose_display(int scale, bool whole_screen)
{
    requested_scale = scale;
    whole_screen_wished = whole_screen;
}

bool open_display()
{
    const DesktopRoom room = read_desktop_room();
    const DisplayPlan plan = plan_display(room, requested_scale, whole_screen_wished);
    if (plan.scale_reduced)
        std::fprintf(stderr, "dravnor: scale %d does not fit this desktop; the game is shown at scale %d\n",
                     requested_scale, plan.scale);
    if (set_mode(plan))
        return true;
    // The window at scale 1 as a last try.
    return (plan.fullscreen || plan.scale != 1) && set_mode(plain_window());
}

bool display_is_fullscreen() { return fullscreen_now; }

void ask_display_switch() { switch_asked = true; }

bool take_display_switch_request() { return switch_asked.exchange(false); }

void serve_display_requests()
{
    if (!system_driver || !screen)
        return;
    const bool manager = window_manager_wants_whole_screen() && !fullscreen_now;
    if (take_display_switch_request() || manager) {
        const bool was = fullscreen_now;
        if (!switch_mode(!was))
            switch_mode(was);  // back as it was, where the other mode cannot be set
    }
}

void set_display_switch_hook(void (*hook)(bool fullscreen)) { switch_hook = hook; }
