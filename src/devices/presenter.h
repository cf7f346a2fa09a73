// Where finished pictures go: the screen, or a memory bitmap that a test installs.
#pragma once

struct BITMAP;

// nullptr: the library's screen.
void set_display_surface(BITMAP* surface);
BITMAP* display_surface();

// Size of the display, read afresh each time (SCREEN_W and SCREEN_H on the real screen).
int screen_w();
int screen_h();

// Copies a screen-sized bitmap to the display in one blit.
void present_frame(BITMAP* source);

// Called with the display after every presented frame (nullptr: nobody watches). Lets a
// headless run keep a frame that the next one would paint over.
void set_frame_watcher(void (*watcher)(BITMAP* display));

// Draws a box centred on the display, its mask-coloured pixels left transparent.
void show_box(BITMAP* box);

// Counts every drawing on the display (present_frame and show_box): whoever knows what the
// display shows knows it only while the count stays the same.
unsigned display_changes();
