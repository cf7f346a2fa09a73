// The desktop as the window manager tells of it, and what the game's window tells the manager,
// through a connection to the X server of the game's own (the library keeps its own).
#pragma once

#include <cstdint>
#include <vector>

#include "devices/window_fit.h"

// The room for the game's window: the work area (_NET_WORKAREA) and the decorations
// (_NET_FRAME_EXTENTS, asked for with _NET_REQUEST_FRAME_EXTENTS) where a window manager
// announces them; where it announces no work area, or no manager runs, the screen less
// DESKTOP_MARGIN rows for a panel (the rule: decide_desktop_room, devices/desktop_room.h).
// The screen alone, as the library gives it, when no connection can be had.
DesktopRoom read_desktop_room();

// The window's icon as _NET_WM_ICON holds it: for each size, width, height, then the pixels
// as 0xAARRGGBB, rows from the top. Kept and put on the window after every change of mode,
// with the 32-pixel one also as the WM_HINTS icon.
void set_window_icon(const std::vector<uint32_t>& net_wm_icon);

// After every graphics mode is set: the icon on the library's window, its size hints (its
// own size, or the screen's: the manager may offer its fullscreen), and the window's state and
// size watched for the window manager's fullscreen.
void dress_game_window();

// Before a graphics mode replaces the one shown: where the window is (windowed: the mode
// shown is a window), for its return; the server's time as the window's last user action
// (_NET_WM_USER_TIME), so that the manager gives the window the focus as it maps it again;
// and the whole screen's state where that is the mode to come.
void leave_game_window(bool windowed, bool to_fullscreen);

// After a new mode is set and dressed: the window shown on the whole screen, asked of the
// manager once (_NET_WM_STATE_FULLSCREEN: no decorations, over the panels), or else placed
// where the work area holds it and its decorations whole (where it was, else centred); then
// the focus asked for it (_NET_ACTIVE_WINDOW). Nothing without a window manager.
void show_game_window(bool fullscreen);

// After the game's own switch, until the window has had the focus once (for a few seconds at
// most): the focus set on it where the manager left it elsewhere. Called at every poll.
void claim_focus();

// Whether the keyboard's focus is on the game's window: it stays there while the manager
// only grabs the keyboard for a shortcut of its own.
bool game_keeps_focus();

// Whether the window was told of a focus out (a real loss or a grab of the keyboard) in the
// events window_manager_wish read since the last call, and clears it.
bool take_focus_out();

// What the window manager did with the game's window since the last call: 1 it made it
// fullscreen, maximised or as large as the screen (its key, its menu, a request such as
// `wmctrl -b add,fullscreen`), -1 it took that back, 0 nothing.
int window_manager_wish();

// For the tests: the connection closed (the icon's pixmaps freed), no icon, no window watched;
// the next question opens a connection anew.
void reset_desktop();

// The sizes of the window's icon, in pixels (those the build draws for the desktop).
constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
