// The room for the game's window from what the desktop told.
#include "devices/desktop_room.h"

#include <algorithm>

namespace {

// The screen less the margin kept for a panel, from its top-left corner.
void area_less_margin(DesktopRoomFacts& out)
{
    out.area_x = out.area_y = 0;
    out.room.area_w = out.room.screen_w;
    out.room.area_h = std::max(0, out.room.screen_h - DESKTOP_MARGIN);
}

// The announced work area of the current desktop cut to the screen; false where there is none
// or nothing of it lies on the screen.
bool announced_area(const DesktopFacts& facts, DesktopRoomFacts& out)
{
    const std::vector<long>& areas = facts.work_areas;
    size_t at = 0;
    if (facts.current_desktop > 0 && static_cast<unsigned long>(facts.current_desktop) < areas.size() / 4)
        at = static_cast<size_t>(facts.current_desktop) * 4;
    if (areas.size() < at + 4)
        return false;
    // Longs hold the 32-bit values whole, so the sums do not overflow.
    const long left = std::max(0L, areas[at]), top = std::max(0L, areas[at + 1]);
    const long right = std::min<long>(out.room.screen_w, areas[at] + std::max(0L, areas[at + 2]));
    const long bottom = std::min<long>(out.room.screen_h, areas[at + 1] + std::max(0L, areas[at + 3]));
    if (right <= left || bottom <= top)
        return false;
    out.area_x = static_cast<int>(left);
    out.area_y = static_cast<int>(top);
    out.room.area_w = static_cast<int>(right - left);
    out.room.area_h = static_cast<int>(bottom - top);
    return true;
}

// The decorations as told, where they leave some of the screen inside them.
bool told_frame(const DesktopFacts& facts, DesktopRoom& room)
{
    const std::vector<long>& f = facts.frame;
    if (f.size() < 4 || std::any_of(f.begin(), f.begin() + 4, [](long v) { return v < 0; }))
        return false;
    if (f[0] + f[1] >= room.screen_w || f[2] + f[3] >= room.screen_h)
        return false;
    room.frame_left = static_cast<int>(f[0]);
    room.frame_right = static_cast<int>(f[1]);
    room.frame_top = static_cast<int>(f[2]);
    room.frame_bottom = static_cast<int>(f[3]);
    return true;
}

}  // namespace

DesktopRoomFacts decide_desktop_room(const DesktopFacts& facts)
{
    DesktopRoomFacts out;
    DesktopRoom& room = out.room;
    if (facts.screen_w > 0 && facts.screen_h > 0) {
        room.screen_w = facts.screen_w;
        room.screen_h = facts.screen_h;
    }
    area_less_margin(out);
    room.announced = facts.manager;
    if (!facts.manager)
        return out;
    if (!announced_area(facts, out))
        area_less_margin(out);
    if (!told_frame(facts, room))
        assume_decorations(room);
    return out;
}
