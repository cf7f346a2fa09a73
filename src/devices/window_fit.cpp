// The fitting rule: plain arithmetic on what the desktop tells, so it is tested without one.
#include "devices/window_fit.h"

#include <algorithm>

void assume_decorations(DesktopRoom& room)
{
    room.frame_left = room.frame_right = room.frame_bottom = ASSUMED_FRAME_SIDE;
    room.frame_top = ASSUMED_FRAME_TOP;
}

int largest_window_scale(const DesktopRoom& room)
{
    if (!room.announced) {
        if (room.screen_w < FRAME_W || room.screen_h < FRAME_H)
            return 0;
        const int room_h = room.screen_h - DESKTOP_MARGIN;
        return std::max(1, std::min({room.screen_w / FRAME_W, room_h / FRAME_H, MAX_SCALE}));
    }
    const int room_w = room.area_w - room.frame_left - room.frame_right;
    const int room_h = room.area_h - room.frame_top - room.frame_bottom;
    if (room_w < FRAME_W || room_h < FRAME_H)
        return 0;
    return std::min({room_w / FRAME_W, room_h / FRAME_H, MAX_SCALE});
}

DisplayPlan plan_display(const DesktopRoom& room, int requested_scale, bool want_fullscreen)
{
    DisplayPlan plan;
    const int window_scale = largest_window_scale(room);
    plan.fullscreen = want_fullscreen || window_scale == 0;
    const int fits = plan.fullscreen
                         ? std::max(1, std::min({room.screen_w / FRAME_W, room.screen_h / FRAME_H, MAX_SCALE}))
                         : window_scale;
    plan.scale = requested_scale > 0 ? std::min(requested_scale, fits) : fits;
    plan.scale_reduced = requested_scale > fits;
    if (plan.fullscreen) {
        plan.w = room.screen_w;
        plan.h = room.screen_h;
        plan.x = std::max(0, (plan.w - FRAME_W * plan.scale) / 2);
        plan.y = std::max(0, (plan.h - FRAME_H * plan.scale) / 2);
    } else {
        plan.w = FRAME_W * plan.scale;
        plan.h = FRAME_H * plan.scale;
    }
    return plan;
}
