// Whether the frame draw_screen would draw now is already on the display, so that an
// unchanged frame is neither composed nor sent to the screen again.
#pragma once

// True when nothing the frame is drawn from has changed since draw_screen last presented
// one (the game's records, the current room, whether the position line is drawn, the display
// and its size), and nothing else has drawn on the display since (a box, the chooser).
bool frame_already_shown(bool position_line);

// Records the frame just presented, with or without the position line, as the one on the
// display.
void note_frame_shown(bool position_line);

// The display no longer shows a known frame: the next one is presented whatever it shows.
void forget_shown_frame();
