// Where the game goes on a desktop: a window at the largest whole scale that fits the room the
// window manager leaves (its panels and the window's own decorations counted), or the whole
// screen with the frame centred where not even the unscaled window fits.
#pragma once

#include "state/geometry.h"  // FRAME_W, FRAME_H

constexpr int MAX_SCALE = 8;

// What is known of the desktop. Without a work area announced by a window manager, the
// screen less a margin for a panel (DESKTOP_MARGIN below) decides between the larger scales,
// and a screen that holds the frame takes a window at scale 1: nothing is known to cover it.
struct DesktopRoom {
    int screen_w = FRAME_W, screen_h = FRAME_H;
    bool announced = true;                   // a window manager told the work area
    int area_w = FRAME_W, area_h = FRAME_H;  // the work area: the screen less the panels
    // The window manager's decorations around a window: left, right, top (the title bar), bottom.
    int frame_left = 0, frame_right = 0, frame_top = 0, frame_bottom = 0;
};

// Kept free for a panel where nobody says where the panels are.
constexpr int DESKTOP_MARGIN = 64;
// Decorations assumed where a window manager runs and does not say their size: the sides and
// the bottom ASSUMED_FRAME_SIDE, the title bar ASSUMED_FRAME_TOP.
constexpr int ASSUMED_FRAME_SIDE = 4;
constexpr int ASSUMED_FRAME_TOP = 32;
void assume_decorations(DesktopRoom& room);

struct DisplayPlan {
    bool fullscreen = false;
    int scale = 1;
    int w = FRAME_W, h = FRAME_H;  // the window, or the whole screen
    int x = 0, y = 0;              // the frame's top-left corner in it
    bool scale_reduced = false;    // a scale was asked for that does not fit
};

// The largest whole scale at which the window and its decorations fit the work area; 0 when
// not even scale 1 does.
int largest_window_scale(const DesktopRoom& room);

// The display for a requested scale (0: the largest that fits) and a wish for the whole screen.
// A window that does not fit at scale 1 becomes the whole screen. A requested scale larger than
// fits falls back to the largest that does (scale_reduced).
DisplayPlan plan_display(const DesktopRoom& room, int requested_scale, bool want_fullscreen);
