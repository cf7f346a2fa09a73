// Text in the game font.
#pragma once

struct BITMAP;

int white();
// On a transparent background.
void draw_text(BITMAP* target, const char* text, int x, int y, int colour);
void draw_text_centre(BITMAP* target, const char* text, int x, int y, int colour);
int text_width(const char* text);
int line_height();  // text_height of the game font
