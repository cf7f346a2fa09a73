// Where finished pictures go: the screen, or a memory bitmap that a test installs.
#pragma once

struct BITMAP;

// nullptr: the library's screen.
void set_display_surface(BITMAP* surface);
BITMAP* display_surface();

// Frames are composed at their own size and presented scale times larger (a whole number,
// every source pixel a scale-by-scale block), their top-left corner at (x, y) of the
// display. Scale 1 at (0, 0) until set. Counts as a drawing on the display (display_changes).
void set_presentation(int scale, int x, int y);
int presentation_scale();
// Frames presented w by h, their top-left corner at (x, y): a whole scale where w by h is one
// (as set_presentation), else every display pixel the average of the frame's area it covers.
void set_fit_presentation(int w, int h, int x, int y);
bool presentation_fit();
// The size of the presented picture, in the display's pixels.
int presented_w();
int presented_h();

// Size of a frame as the game composes it, read afresh each time: the display's size less
// the margins, divided by the scale (SCREEN_W and SCREEN_H on an unscaled screen); the
// frame's own size at a fit size.
int screen_w();
int screen_h();

// A rectangle of the frame, in the frame's own pixels.
struct DisplayArea {
    int x, y, w, h;
};

// Copies a screen-sized bitmap to the display, scaled.
void present_frame(BITMAP* source);

// The same where only the areas differ from the frame the display shows (presented last, with
// nothing drawn on the display since): only they are scaled and sent. Areas may overlap.
void present_areas(BITMAP* source, const DisplayArea* areas, int count);

// Sends again, whole, what the display showed: after the display was opened anew at another
// size or scale.
void present_again();

// Called with the display after every presented frame (nullptr: nobody watches). Lets a
// headless run keep a frame that the next one would paint over.
void set_frame_watcher(void (*watcher)(BITMAP* display));

// Draws a box centred on the frame, scaled, its mask-coloured pixels left transparent.
void show_box(BITMAP* box);

// Counts every drawing on the display (present_frame, present_areas, show_box, a new
// presentation): whoever knows what the display shows knows it only while the count stays
// the same.
unsigned display_changes();

// Pixels scaled and sent to the display since the start, in the display's own pixels (a
// test sees that a small change sends little).
unsigned long long display_pixels_sent();

// For the tests: the kept picture and band freed, the library's screen at scale 1 at (0, 0),
// no watcher. The two counts go on from where they were (a drawing on the display).
void reset_presenter();
