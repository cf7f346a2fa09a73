// The modal item chooser, drawn over the last game frame.
#include "display/item_chooser.h"

#include <allegro.h>

#include "display/boxes.h"
#include "devices/presenter.h"
#include "display/box_sizes.h"
#include "display/resources.h"
#include "display/box_frame.h"
#include "display/text.h"
#include "state/game_state.h"
#include "devices/input.h"

namespace {

// Lets the player pick one carried item from a modal list. The drawing routine also finds which
// item lies under the cursor, and the polling loop keeps that result from the last drawing as the
// answer. The box goes onto the back buffer without clearing it, so the game's frame stays visible
// around it.
constexpr int CHOOSER_W = ITEM_BOX_W;  // the inventory's width

// Draws the list; returns the item on the highlighted line, or -1.
int draw_chooser(BITMAP* box, int h, const char* title, int cursor)
{
    const int highlight = makecol(192, 192, 192);
    draw_box_frame(box, CHOOSER_W, h, BOX_STYLE);
    draw_text_centre(box, title, CHOOSER_W / 2, 0, white());
    if (game.carried_count == 0) {
        rectfill(box, 2, 24, 197, 56, highlight);
        draw_text(box, "Nothing", 8, 24, white());
        // With nothing carried there is no item to return, and -1 later turns ENTER into
        // CANCELLED.
        return -1;
    }
    int highlighted = -1;
    int line = 0;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = game.items[i];
        if (!(game.carried & it.flag))
            continue;
        const int y = box_row_y(line);
        if (line == cursor) {
            rectfill(box, 2, y, 197, y + 32, highlight);
            highlighted = i;
        }
        // Masked, so the highlight drawn before it shows through the icon's transparent pixels.
        masked_blit(object_bitmap(OBJ_FIRST_ICON + it.sprite), box, 0, 0, 8, y, TILE, TILE);
        draw_text(box, it.name, 40, y, white());
        ++line;
    }
    return highlighted;
}

}  // namespace

ItemChoice choose_item(const char* title)
{
    const int h = item_list_box_height();
    BITMAP* box = create_bitmap(CHOOSER_W, h);
    int cursor = 0;
    int highlighted = -1;
    bool changed = true;

    BoxResult how = BoxResult::CANCELLED;
    while (!box_closing(&how)) {
        // The picture only changes with the cursor, so an unchanged box is not drawn again.
        if (changed) {
            highlighted = draw_chooser(box, h, title, cursor);
            draw_sprite(game.back_buffer, box, (screen_w() - CHOOSER_W) / 2, (screen_h() - h) / 2);
            present_frame(game.back_buffer);
            changed = false;
        }
        // The cursor's limit is carried_count, which must match the number of flags set in
        // game.carried, or the cursor could rest on a line with no item.
        if (step_list_cursor(&cursor, game.carried_count))
            changed = true;
        wait_poll();
    }
    // Called even when the window was closed, because it also takes the closing keys.
    const bool chosen = list_line_chosen(how);
    destroy_bitmap(box);
    if (how == BoxResult::WINDOW_CLOSED)
        return {how, -1};
    if (chosen && highlighted >= 0)
        return {BoxResult::CHOSEN, highlighted};
    return {BoxResult::CANCELLED, -1};
}
