// The game screen, composed from scratch every frame in the back buffer.
#include "display/screen.h"

#include <allegro.h>
#include <cstring>

#include "devices/presenter.h"
#include "display/resources.h"
#include "display/status_lines.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "devices/input.h"

namespace {

constexpr int HELP_LEFT_X = 412;
constexpr int HELP_RIGHT_X = 620;
constexpr int HELP_Y = 598;
constexpr int TEXT_Y = 584;
constexpr int MESSAGE_X = 8;
constexpr int MESSAGE1_Y = 708;
constexpr int MESSAGE2_Y = 728;
constexpr int PANEL_X = 776;
constexpr int PANEL_LABEL_X = 808;
constexpr int ITEM_LIST_ICON_X = 786;
constexpr int ITEM_LIST_NAME_X = 818;

constexpr int HELP_ROWS = 6;
const char key_help[2 * HELP_ROWS][40] = {
    "(I)nventory", "(L)ook Room", "S[pace]earch", "(D)rop Item", "(U)se Item", "(P)ause",
    "{Left Shift}Look Item", "{Right Shift}Wear Item", "{F2}Load Game", "{F1} Save Game", "{F10} {Escape}Quit",
    "(M)ute Sound",
};

// Lines in the room text and key help sit 6 pixels closer than the font is tall.
int packed_line_step() { return line_height() - 6; }

bool valid_frame(int frame) { return frame >= 0 && frame < 8; }
bool valid_set(int set) { return set >= 0 && set < MONSTER_SETS; }

}  // namespace

void draw_room(BITMAP* target)
{
    const Room& room = current_room_record();
    for (int row = 0; row < PLAYFIELD_ROWS; ++row)
        for (int col = 0; col < PLAYFIELD_COLS; ++col) {
            const char c = room.tiles[row][col];
            const int x = PLAYFIELD_X + TILE * col, y = PLAYFIELD_Y + TILE * row;
            blit(object_bitmap(tile_object(c)), target, 0, 0, x, y, TILE, TILE);
            const int item = item_of_letter(c);
            if (item >= 0)
                draw_sprite(target, object_bitmap(OBJ_FIRST_ICON + game.items[item].sprite), x, y);
        }
    for (int i = 0; i < TEXT_LINES; ++i) {
        char line[TEXT_WIDTH + 1] = {};
        std::memcpy(line, room.text[i], TEXT_WIDTH);
        draw_text(target, line, PLAYFIELD_X, TEXT_Y + i * packed_line_step(), white());
    }
}

void draw_monsters(BITMAP* target)
{
    for (const MonsterRecord& m : game.monsters) {
        if (m.room != game.current_room || !valid_set(m.sprite_set) || !valid_frame(m.frame))
            continue;
        const int base = monster_frame_base[m.sprite_set];
        masked_blit(object_bitmap(base + m.frame), target, 0, 0, m.x + PLAYFIELD_X, m.y + PLAYFIELD_Y, TILE, TILE);
        masked_blit(object_bitmap(base + PORTRAIT_FRAME), target, 0, 0, PANEL_X, PLAYFIELD_Y, TILE, TILE);
        textprintf_ex(target, game.game_font, PANEL_LABEL_X, PLAYFIELD_Y, white(), -1, "%s %s", m.adjective, m.name);
    }
}

void draw_player(BITMAP* target)
{
    if (!valid_frame(game.player_frame))
        return;
    masked_blit(object_bitmap(OBJ_PLAYER_SHEET), target, 0, TILE * game.player_frame, game.player_x + PLAYFIELD_X,
                game.player_y + PLAYFIELD_Y, TILE, TILE);
}

void draw_room_items(BITMAP* target)
{
    int slot = 0;
    for (const MonsterRecord& m : game.monsters)
        if (m.room == game.current_room)
            slot = 1;
    for (const ItemRecord& it : game.items) {
        if (it.room != game.current_room || (game.carried & it.flag))
            continue;
        const int y = PLAYFIELD_Y + TILE * slot;
        masked_blit(object_bitmap(OBJ_FIRST_ICON + it.sprite), target, 0, 0, ITEM_LIST_ICON_X, y, TILE,
                    TILE);
        draw_text(target, it.name, ITEM_LIST_NAME_X, y, white());
        ++slot;
    }
}

void draw_messages(BITMAP* target)
{
    draw_text(target, game.message_line1, MESSAGE_X, MESSAGE1_Y, white());
    draw_text(target, game.message_line2, MESSAGE_X, MESSAGE2_Y, white());
}

void draw_help(BITMAP* target)
{
    for (int i = 0; i < HELP_ROWS; ++i) {
        const int y = HELP_Y + i * packed_line_step();
        textprintf_ex(target, game.game_font, HELP_LEFT_X, y, white(), -1, "%s", key_help[i]);
        textprintf_ex(target, game.game_font, HELP_RIGHT_X, y, white(), -1, "%s", key_help[HELP_ROWS + i]);
    }
}

void draw_screen()
{
    BITMAP* b = game.back_buffer;
    clear_to_color(b, makecol(0, 0, 0));
    draw_room(b);
    draw_monsters(b);
    draw_player(b);
    draw_room_items(b);
    draw_messages(b);
    draw_help(b);
    draw_status_lines(b);
    if (key_down(KEY_T))
        textprintf_ex(b, font, 0, 0, white(), -1, "Room %d, (%d,%d)", game.current_room, game.player_x,
                      game.player_y);
    draw_box_frame(b, screen_w(), screen_h(), BORDER_STYLE);
    present_frame(b);
}
