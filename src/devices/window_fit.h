// Where the game goes on a desktop, and how large: a window at the largest whole scale above 1
// that fits the room the window manager leaves (its panels and the window's own decorations
// counted), else the largest 4:3 window that fits there ("fit"); the whole screen with the
// picture as large as the screen holds, centred, where not even the unscaled window fits.
#pragma once

#include "state/geometry.h"  // FRAME_W, FRAME_H

constexpr int MAX_SCALE = 8;
// A requested scale: 1 to MAX_SCALE a whole scale, SCALE_FIT the largest 4:3 picture that
// fits, SCALE_AUTO the game's choice (a whole scale above 1 in a window where one fits, else fit).
constexpr int SCALE_AUTO = 0;
constexpr int SCALE_FIT = -1;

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
    bool fit = false;                      // the picture is the largest 4:3 one that fits, not a whole scale
    int scale = 1;                         // the whole scale (with fit, the smallest one that covers the picture)
    int w = FRAME_W, h = FRAME_H;          // the window, or the whole screen
    int pic_w = FRAME_W, pic_h = FRAME_H;  // the picture: the frame scaled
    int x = 0, y = 0;                      // the picture's top-left corner in it
    bool scale_reduced = false;            // a whole scale was asked for that does not fit
};

// The largest whole scale at which the window and its decorations fit the work area; 0 when
// not even scale 1 does.
int largest_window_scale(const DesktopRoom& room);

// The display for a requested scale (SCALE_AUTO, SCALE_FIT or a whole scale) and a wish for
// the whole screen. A window that does not fit at scale 1 becomes the whole screen. A whole
// scale larger than fits falls back to the largest that does (scale_reduced), and to fit where
// not even scale 1 fits.
DisplayPlan plan_display(const DesktopRoom& room, int requested_scale, bool want_fullscreen);

// The window the player asks for (F11 from the whole screen): as plan_display plans it where
// the window fits at scale 1, else the largest fit window the work area holds.
DisplayPlan plan_window(const DesktopRoom& room, int requested_scale);

// The largest w by h of the frame's 4:3 shape within the room (w a multiple of 4, h = 3w / 4).
void fit_picture(int room_w, int room_h, int& w, int& h);
