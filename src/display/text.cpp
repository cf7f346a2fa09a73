// Text in the game font, and the packed lines under the playfield.
#include <allegro.h>

#include "display/text.h"
#include "state/game_state.h"

// Wraps Allegro's text calls around game.game_font, read at each call, so drawing and measuring
// agree; the font must be loaded first.
int white() { return makecol(255, 255, 255); }

void draw_text(BITMAP* target, const char* text, int x, int y, int colour)
{
    // Background -1 leaves the pixels between the strokes untouched.
    textout_ex(target, game.game_font, text, x, y, colour, -1);
}

void draw_text_centre(BITMAP* target, const char* text, int x, int y, int colour)
{
    textout_centre_ex(target, game.game_font, text, x, y, colour, -1);
}

int text_width(const char* text) { return text_length(game.game_font, text); }

int line_height() { return text_height(game.game_font); }

int packed_line_step() { return line_height() - 6; }
