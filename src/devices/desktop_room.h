// The room for the game's window, decided from what the X server and the window manager tell
// of the desktop: plain arithmetic, so it is tested without a display (devices/desktop.cpp
// reads the facts).
#pragma once

#include <vector>

#include "devices/window_fit.h"

// What the desktop told, as read.
struct DesktopFacts {
    int screen_w = 0, screen_h = 0;  // the screen's size (0: not known)
    bool manager = false;            // a window manager names its check window on the root
    std::vector<long> work_areas;    // _NET_WORKAREA: x, y, width, height for each desktop
    long current_desktop = -1;       // _NET_CURRENT_DESKTOP (-1: not told)
    std::vector<long> frame;         // _NET_FRAME_EXTENTS: left, right, top, bottom (empty: no answer)
};

// The room, and the work area's top-left corner on the screen.
struct DesktopRoomFacts {
    DesktopRoom room;
    int area_x = 0, area_y = 0;
};

// The work area is the current desktop's (the first one's where the current one has none), cut
// to the screen; where the manager tells of none, or of one with nothing of the screen in it,
// the screen less DESKTOP_MARGIN rows at the bottom. Decorations the manager does not tell, or
// tells as larger than the screen, are assumed (assume_decorations). Without a manager the room
// is not announced: the screen less the margin, no decorations. A screen of unknown size is the
// frame's.
DesktopRoomFacts decide_desktop_room(const DesktopFacts& facts);
