// The castle box, drawn over the black screen before the name box, as the item chooser is.
#include "display/castle_box.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>

#include "devices/input.h"
#include "devices/presenter.h"
#include "display/box_frame.h"
#include "display/box_sizes.h"
#include "display/text.h"
#include "state/game_state.h"

namespace {

// Runs a modal list of castles. The box is composed in an off-screen bitmap, copied centred onto a
// blacked-out back buffer and presented, again only after the cursor has moved. The polling loop
// ends once box_closing has an answer, and list_line_chosen then tells choosing from cancelling.
// The string builders make one text line each, cutting long names to fit.
void draw_castle_box(BITMAP* box, int h, const std::vector<CastleLine>& castles, int shown, int cursor)
{
    const int highlight = makecol(192, 192, 192);
    draw_box_frame(box, CASTLE_BOX_W, h, BOX_STYLE);
    draw_text_centre(box, "Choose A Castle", CASTLE_BOX_W / 2, 0, white());
    for (int i = 0; i < shown; ++i) {
        // A castle takes three text lines below the 32-pixel heading, so castle 2 starts six line
        // heights under y = 32. Its bar covers all three and must go in before the texts, or it
        // would hide them.
        const int y = 32 + i * 3 * CASTLE_BOX_LINE_H;
        if (i == cursor)
            rectfill(box, 2, y, CASTLE_BOX_W - 3, y + 3 * CASTLE_BOX_LINE_H - 1, highlight);
        draw_text(box, castle_box_title_line(castles[i]).c_str(), 8, y, white());
        draw_text(box, castle_box_score_line(castles[i]).c_str(), 24, y + CASTLE_BOX_LINE_H, white());
        draw_text(box, castle_box_verdict_line(castles[i]).c_str(), 24, y + 2 * CASTLE_BOX_LINE_H, white());
    }
}

}  // namespace

std::string castle_box_title_line(const CastleLine& c)
{
    char line[96];
    // At most 2 + 31 + 4 + 31 = 68 characters, which fits the buffer.
    std::snprintf(line, sizeof line, "%s%.31s by %.31s", c.proved ? "" : "? ", c.title.c_str(), c.author.c_str());
    return line;
}

std::string castle_box_verdict_line(const CastleLine& c)
{
    char line[96];
    std::snprintf(line, sizeof line, "%.74s", c.verdict.c_str());
    return line;
}

std::string castle_box_score_line(const CastleLine& c)
{
    char line[96];
    std::snprintf(line, sizeof line, "%d Rooms, Best: %.19s %d", c.rooms, c.best_holder.c_str(), c.best_score);
    return line;
}

CastleChoiceAnswer choose_castle_box(const std::vector<CastleLine>& castles)
{
    // Castles past CASTLE_BOX_ROWS are neither drawn nor reachable, since this count also bounds
    // the cursor.
    const int shown = std::min(static_cast<int>(castles.size()), CASTLE_BOX_ROWS);
    const int h = CASTLE_BOX_H(shown);
    BITMAP* box = create_bitmap(CASTLE_BOX_W, h);
    int cursor = 0;
    bool changed = true;
    BoxResult how = BoxResult::CANCELLED;
    while (!box_closing(&how)) {
        if (changed) {
            draw_castle_box(box, h, castles, shown, cursor);
            clear_to_color(game.back_buffer, makecol(0, 0, 0));
            draw_sprite(game.back_buffer, box, (screen_w() - CASTLE_BOX_W) / 2, (screen_h() - h) / 2);
            present_frame(game.back_buffer);
            changed = false;
        }
        if (step_list_cursor(&cursor, shown))
            changed = true;
        wait_poll();
    }
    // Called on every way out, the close button included, because it also takes the closing keys.
    const bool chosen = list_line_chosen(how);
    destroy_bitmap(box);
    clear_to_color(game.back_buffer, makecol(0, 0, 0));
    if (how == BoxResult::WINDOW_CLOSED)
        return {how, -1};
    // Rows start at index 0 and never scroll, so the cursor is also the index into castles. With
    // an empty list ENTER ends as CANCELLED.
    if (chosen && shown > 0)
        return {BoxResult::CHOSEN, cursor};
    return {BoxResult::CANCELLED, -1};
}
