// Composing the game screen: room, monsters, player, side panel, messages, key help, border.
#pragma once

struct BITMAP;

constexpr int BOX_STYLE = 0;
constexpr int BORDER_STYLE = 1;

// Composes the whole frame into the back buffer and presents it; a frame that would look
// the same as the one the display shows is neither composed nor presented again.
void draw_screen();

// The frame draw_screen shows, composed into target (the size of the display): from the
// room's still picture, or with from_room_layer false, from scratch (the same pixels).
void compose_frame(BITMAP* target, bool from_room_layer);

// On (the default): draw_screen starts from the room layer and leaves an unchanged frame
// alone. Off: every frame is composed from scratch and presented, as a check of the first.
void set_frame_cache(bool on);

// Called at the end of every draw_screen, whether it presented a frame or found the display
// already showing it (nullptr: nobody). Lets a test hold the display against a full draw.
void set_after_draw(void (*hook)());

void draw_room(BITMAP* target);
void draw_monsters(BITMAP* target);
void draw_player(BITMAP* target);
void draw_room_items(BITMAP* target);
void draw_messages(BITMAP* target);
void draw_help(BITMAP* target);

// A white one-pixel frame with corners cut by one pixel: a box (black inside, magenta
// corners, style 0) or the screen border (style 1). Other styles draw nothing.
void draw_box_frame(BITMAP* target, int w, int h, int style);

// Text in the game font on a transparent background.
int white();
void draw_text(BITMAP* target, const char* text, int x, int y, int colour);
void draw_text_centre(BITMAP* target, const char* text, int x, int y, int colour);
int text_width(const char* text);
int line_height();  // text_height of the game font
