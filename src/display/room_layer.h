// The still picture of the current room: a black frame with the room's tiles (and the icons
// of the items lying on them), the room's text and the key help, drawn once and reused by
// every frame. A frame starts from it: only the places the last frame drew over are put
// back, so a frame costs what changes in it.
#pragma once

#include "devices/presenter.h"

struct BITMAP;

// The layer for the current room, w by h, drawn afresh only when what it shows has changed
// since it was last drawn: another room, a tile or a line of text of this room (a drop, a
// pick-up, a use, the flood, a load), an item's icon, the resources or the size. nullptr
// when no bitmap could be had for it.
BITMAP* current_room_layer(int w, int h);

// Starts a frame in target from the layer: where target holds the last frame started from
// the same layer and nothing but draw_screen has drawn in it since, only what that frame
// noted as drawn over is put back; else the whole layer. False (target untouched) without a
// layer. Until the next start, note_drawn_over collects what this frame draws in target.
bool start_frame_from_layer(BITMAP* target);

// Notes a rectangle drawn over the layer in the frame being composed (ignored for any other
// target). Everything a frame draws over the layer must be noted.
void note_drawn_over(const BITMAP* target, int x, int y, int w, int h);

// What the frame composed last in target changed against the frame presented before it: the
// areas it put back from the layer and those it drew over. False when it is not known (the
// frame started from the whole layer): then all of it may have changed.
bool frame_changed_areas(const BITMAP* target, const DisplayArea** areas, int* count);

// Whether the frame being composed has drawn over any part of the rectangle.
bool frame_drew_over(int x, int y, int w, int h);

// The frame composed last went to the display. Any later drawing on the display (a box, the
// chooser, which draws in the back buffer) means the back buffer holds something else.
void note_frame_presented();

// How many times a layer has been drawn since the start (a test counts the redraws).
unsigned room_layer_draws();

// Drops the layer and what is known of the back buffer: the next frame starts from a layer
// drawn anew. Called when the resources go away, and by whoever draws in the back buffer
// without presenting it.
void release_room_layer();
