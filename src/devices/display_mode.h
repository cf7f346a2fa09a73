// The game's display: a window at the scale that fits the desktop, or the whole screen with
// the frame centred, and the switch between them at any moment.
#pragma once

#include <cstddef>

// What open_display opens: a window at this scale (a whole number, SCALE_AUTO or SCALE_FIT
// of devices/window_fit.h), or with whole_screen the whole screen. With window_asked (the
// player's own choice, remembered) a window even where the unscaled one does not fit: the
// largest fit window.
void choose_display(int scale, bool whole_screen, bool window_asked = false);

// Opens the display by the desktop's room (devices/window_fit.h); says on stderr when the
// scale asked for does not fit. False when no graphics mode could be set.
bool open_display();

// The picture shown, in words: "fit, 1440 by 1080 on the whole screen", "scale 2, 2048 by
// 1536 in a window".
void describe_display(char* out, size_t size);

// Asks for the other mode: carried out by the game's thread at its next poll (the keyboard's
// thread asks on F11 and Alt+Enter).
void ask_display_switch();
// Whether a switch has been asked for since the last call, and clears it.
bool take_display_switch_request();

// At every poll of the game's thread: a switch asked for by a key, or the window manager's
// wish for the whole screen, is carried out, and what the display showed is shown again.
// The game's state is not touched. True when the mode was switched (or tried).
bool serve_display_requests();

// True while the display is being switched and for a second after: the focus lost then moved
// with the switch from one window to another, and is not the player's. Safe on any thread.
bool focus_moves_with_switch();

// Called after every switch with the new mode (nullptr: nobody).
void set_display_switch_hook(void (*hook)(bool fullscreen));

// For the tests: the record as the program starts (no choice made, a window, no switch asked,
// no wish of the manager, no hook). The graphics mode itself is left as it is.
void reset_display_mode();
