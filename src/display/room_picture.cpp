// The still parts of a frame, drawn into the room layer: the room's tiles with the items
// lying on them, the room's text and the key help.
#include "display/room_picture.h"

#include <algorithm>
#include <allegro.h>
#include <cstring>

#include "display/resources.h"
#include "display/text.h"
#include "state/game_state.h"
#include "state/item_table.h"

namespace {

// Paints straight from the game's records and loaded bitmaps into the bitmap it is given, keeping
// nothing between calls. The room goes down as tiles, icons, then text; the help is a two-column
// table, and key_help_area measures that table with the positions draw_help uses, so the two must
// change together.
constexpr int HELP_LEFT_X = 412;
constexpr int HELP_RIGHT_X = 620;
constexpr int HELP_Y = BOTTOM_LINES_Y;
constexpr int TEXT_Y = 584;

constexpr int HELP_ROWS = 6;
// clang-format off
const char key_help[2 * HELP_ROWS][40] = {
    "(I)nventory", "(L)ook Room", "S[pace]earch", "(D)rop Item", "(U)se Item", "(P)ause",
    "{Left Shift}Look Item", "{Right Shift}Wear Item", "{F2}Load Game", "{F1} Save Game", "{F10} {Escape}Quit",
    "(M)ute Sound",
};
// clang-format on

}  // namespace

void draw_room(BITMAP* target)
{
    const Room& room = current_room_record();
    for (int row = 0; row < PLAYFIELD_ROWS; ++row)
        for (int col = 0; col < PLAYFIELD_COLS; ++col) {
            const char c = room.tiles[row][col];
            const int x = PLAYFIELD_X + TILE * col, y = PLAYFIELD_Y + TILE * row;
            blit(object_bitmap(tile_object(c)), target, 0, 0, x, y, TILE, TILE);
            // The tile's own bitmap is already down, so it shows through the icon's mask-coloured
            // pixels.
            const int item = item_of_letter(c);
            if (item >= 0)
                draw_sprite(target, object_bitmap(OBJ_FIRST_ICON + game.items[item].sprite), x, y);
        }
    for (int i = 0; i < TEXT_LINES; ++i) {
        // The extra zeroed byte ends the line even when the record fills all TEXT_WIDTH
        // characters.
        char line[TEXT_WIDTH + 1] = {};
        std::memcpy(line, room.text[i], TEXT_WIDTH);
        draw_text(target, line, PLAYFIELD_X, TEXT_Y + i * packed_line_step(), white());
    }
}

void draw_help(BITMAP* target)
{
    for (int i = 0; i < HELP_ROWS; ++i) {
        const int y = HELP_Y + i * packed_line_step();
        draw_text(target, key_help[i], HELP_LEFT_X, y, white());
        // Entry 0, "(I)nventory", shares its row with entry 6, "{Left Shift}Look Item".
        draw_text(target, key_help[HELP_ROWS + i], HELP_RIGHT_X, y, white());
    }
}

Area key_help_area()
{
    int right = HELP_RIGHT_X;
    for (int i = 0; i < HELP_ROWS; ++i)
        right = std::max(right, HELP_RIGHT_X + text_width(key_help[HELP_ROWS + i]));
    // The last row counts at full height: with a 20-pixel font the step is 14, so bottom is 598 +
    // 70 + 20 = 688.
    const int bottom = HELP_Y + (HELP_ROWS - 1) * packed_line_step() + line_height();
    return {HELP_LEFT_X, HELP_Y, right - HELP_LEFT_X, bottom - HELP_Y};
}
