// Composing the game screen: room, monsters, player, side panel, messages, key help, border.
#pragma once

struct BITMAP;

constexpr int BOX_STYLE = 0;
constexpr int BORDER_STYLE = 1;

// Composes the whole frame into the back buffer and presents it.
void draw_screen();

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
int line_height();   // text_height of the game font
