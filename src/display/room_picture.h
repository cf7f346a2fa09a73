// The still parts of a frame: what the room layer holds until the room changes.
#pragma once

struct BITMAP;

// The room's tiles, the items lying on them and the room's text.
void draw_room(BITMAP* target);
// The key help below the playfield.
void draw_help(BITMAP* target);

struct Area {
    int x, y, w, h;
};
// Where the key help lies.
Area key_help_area();
