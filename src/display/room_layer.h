// The still picture of the current room: a black frame with the room's tiles (and the icons
// of the items lying on them) and the room's text, drawn once and reused by every frame.
#pragma once

struct BITMAP;

// The layer for the current room, w by h, drawn afresh only when what it shows has changed
// since it was last drawn: another room, a tile or a line of text of this room (a drop, a
// pick-up, a use, the flood, a load), an item's icon, the resources or the size. nullptr
// when no bitmap could be had for it.
BITMAP* current_room_layer(int w, int h);

// How many times a layer has been drawn since the start (a test counts the redraws).
unsigned room_layer_draws();

// Drops the layer: the next frame draws it anew. Called when the resources it was drawn
// from go away.
void release_room_layer();
