// Text in the game font, and the packed lines under the playfield.
#pragma once

struct BITMAP;

int white();
// On a transparent background.
void draw_text(BITMAP* target, const char* text, int x, int y, int colour);
void draw_text_centre(BITMAP* target, const char* text, int x, int y, int colour);
int text_width(const char* text);
int line_height();  // text_height of the game font
// The lines under the playfield (the room text, the key help, the status lines) sit 6 pixels
// closer than the font is tall.
int packed_line_step();

// The first row of the key help and of the status lines, side by side under the playfield.
constexpr int BOTTOM_LINES_Y = 598;
