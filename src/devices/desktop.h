// The desktop as the window manager tells of it, and what the game's window tells the manager,
// through a connection to the X server of the game's own (the library keeps its own).
#pragma once

#include <cstdint>
#include <vector>

#include "devices/window_fit.h"

// The room for the game's window: the work area (_NET_WORKAREA) and the decorations
// (_NET_FRAME_EXTENTS, asked for with _NET_REQUEST_FRAME_EXTENTS) where a window manager
// announces them; else the screen less DESKTOP_MARGIN. The screen alone, as the library
// gives it, when no connection can be had.
DesktopRoom read_desktop_room();

// The window's icon as _NET_WM_ICON holds it: for each size, width, height, then the pixels
// as 0xAARRGGBB, rows from the top. Kept and put on the window after every change of mode,
// with the 32-pixel one also as the WM_HINTS icon.
void set_window_icon(const std::vector<uint32_t>& net_wm_icon);

// After every graphics mode is set: the icon on the library's window, and the window's state
// watched for the window manager's fullscreen.
void dress_game_window();

// Asks the window manager to show the game's window on the whole screen (_NET_WM_STATE_FULLSCREEN:
// no decorations, over the panels), or no longer: in the window's state before it is mapped,
// else by a request to the manager. Nothing without a window manager.
void ask_manager_fullscreen(bool on);

// What the window manager did with the game's window since the last call: 1 it made it
// fullscreen or maximised (its key, its menu, a request such as `wmctrl -b add,fullscreen`),
// -1 it took that back, 0 nothing.
int window_manager_wish();

// For the tests: the connection closed (the icon's pixmaps freed), no icon, no window watched;
// the next question opens a connection anew.
void reset_desktop();

// The sizes of the window's icon, in pixels (those the build draws for the desktop).
constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
