// The fitting rule: plain arithmetic on what the desktop tells, so it is tested without one.
#include "devices/window_fit.h"

#include <algorithm>

void assume_decorations(DesktopRoom& room)
{
    room.frame_left = room.frame_right = room.frame_bottom = ASSUMED_FRAME_SIDE;
    room.frame_top = ASSUMED_FRAME_TOP;
}

namespace {

// The room a window has inside its decorations: the work area less them, or, where nobody
// announces one, the screen less a panel's margin.
void window_room(const DesktopRoom& room, int& w, int& h)
{
    if (!room.announced) {
        w = room.screen_w;
        h = room.screen_h - DESKTOP_MARGIN;
        return;
    }
    w = room.area_w - room.frame_left - room.frame_right;
    h = room.area_h - room.frame_top - room.frame_bottom;
}

// The largest whole scale at which the frame fits w by h, at most MAX_SCALE; 0 when none does.
int whole_scale_within(int w, int h)
{
    if (w < FRAME_W || h < FRAME_H)
        return 0;
    return std::min({w / FRAME_W, h / FRAME_H, MAX_SCALE});
}

void set_whole(DisplayPlan& plan, int scale)
{
    plan.fit = false;
    plan.scale = scale;
    plan.pic_w = FRAME_W * scale;
    plan.pic_h = FRAME_H * scale;
}

// The largest 4:3 picture within w by h; a whole scale where it comes to one exactly.
void set_fit(DisplayPlan& plan, int w, int h)
{
    fit_picture(w, h, plan.pic_w, plan.pic_h);
    plan.fit = true;
    plan.scale = std::max(1, (plan.pic_w + FRAME_W - 1) / FRAME_W);
    if (plan.pic_w == FRAME_W * plan.scale && plan.scale <= MAX_SCALE)
        set_whole(plan, plan.scale);
}

// The window, or the whole screen with the picture centred, once the picture is chosen.
void place(DisplayPlan& plan, const DesktopRoom& room)
{
    if (plan.fullscreen) {
        plan.w = room.screen_w;
        plan.h = room.screen_h;
        plan.x = std::max(0, (plan.w - plan.pic_w) / 2);
        plan.y = std::max(0, (plan.h - plan.pic_h) / 2);
    } else {
        plan.w = plan.pic_w;
        plan.h = plan.pic_h;
        plan.x = plan.y = 0;
    }
}

}  // namespace

void fit_picture(int room_w, int room_h, int& w, int& h)
{
    const int quarters = std::max(1, std::min(room_w / 4, room_h / 3));
    w = 4 * quarters;
    h = 3 * quarters;
}

int largest_window_scale(const DesktopRoom& room)
{
    int w = 0, h = 0;
    window_room(room, w, h);
    if (!room.announced) {
        if (room.screen_w < FRAME_W || room.screen_h < FRAME_H)
            return 0;
        return std::max(1, whole_scale_within(w, h));
    }
    return whole_scale_within(w, h);
}

DisplayPlan plan_display(const DesktopRoom& room, int requested_scale, bool want_fullscreen)
{
    DisplayPlan plan;
    const int window_scale = largest_window_scale(room);
    plan.fullscreen = want_fullscreen || window_scale == 0;
    int room_w = room.screen_w, room_h = room.screen_h;
    if (!plan.fullscreen)
        window_room(room, room_w, room_h);
    const int fits = plan.fullscreen ? whole_scale_within(room.screen_w, room.screen_h) : window_scale;
    if (requested_scale > 0) {
        plan.scale_reduced = requested_scale > fits;
        if (fits > 0)
            set_whole(plan, std::min(requested_scale, fits));
        else
            set_fit(plan, room_w, room_h);
    } else if (requested_scale == SCALE_AUTO && !plan.fullscreen && window_scale > 1) {
        set_whole(plan, window_scale);
    } else {
        set_fit(plan, room_w, room_h);
        // Where nobody announces the panels, the margin kept for one never makes the picture
        // smaller than the whole scale the screen holds.
        if (!plan.fullscreen && plan.pic_w < FRAME_W * window_scale)
            set_whole(plan, window_scale);
    }
    place(plan, room);
    return plan;
}

DisplayPlan plan_window(const DesktopRoom& room, int requested_scale)
{
    if (largest_window_scale(room) > 0)
        return plan_display(room, requested_scale, false);
    DisplayPlan plan;
    int room_w = 0, room_h = 0;
    window_room(room, room_w, room_h);
    set_fit(plan, room_w, room_h);
    plan.scale_reduced = requested_scale > 0;
    place(plan, room);
    return plan;
}
