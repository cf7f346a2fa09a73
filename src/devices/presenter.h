// Where finished pictures go: the screen, or a memory bitmap that a test installs.
#pragma once

struct BITMAP;

// nullptr: the library's screen.
void set_display_surface(BITMAP* surface);
BITMAP* display_surface();

// Frames are composed at their own size and presented scale times larger (a whole number,
// every source pixel a scale-by-scale block), their top-left corner at (x, y) of the
// display. Scale 1 at (0, 0) until set.
void set_presentation(int scale, int x, int y);
int presentation_scale();

// Size of a frame as the game composes it, read afresh each time: the display's size less
// the margins, divided by the scale (SCREEN_W and SCREEN_H on an unscaled screen).
int screen_w();
int screen_h();

// Copies a screen-sized bitmap to the display, scaled.
void present_frame(BITMAP* source);

// Called with the display after every presented frame (nullptr: nobody watches). Lets a
// headless run keep a frame that the next one would paint over.
void set_frame_watcher(void (*watcher)(BITMAP* display));

// Draws a box centred on the frame, scaled, its mask-coloured pixels left transparent.
void show_box(BITMAP* box);

// Counts every drawing on the display (present_frame and show_box): whoever knows what the
// display shows knows it only while the count stays the same.
unsigned display_changes();
