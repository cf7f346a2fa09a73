// The status lines, health and treasures (and "Muted" under them while the sound is muted):
// drawn every frame from the game state, changing nothing.
#include "display/status_lines.h"

#include <allegro.h>
#include <cstdio>

#include "devices/sound.h"
#include "display/room_layer.h"
#include "display/text.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/treasures.h"

// Turns health, collected treasures and the mute state into lines of text drawn over the room
// layer. The count is taken afresh from the item table at each call, so nothing here has to be
// kept in step with a pick-up or a drop. Each line is noted at its own width, which lets the next
// frame clear it before a shorter one is drawn.
int treasures_counted()
{
    int n = 0;
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        if (treasure_collected(i))
            ++n;
    return n;
}

void health_line(char* out, size_t size) { std::snprintf(out, size, "Health %d", game.health); }

void treasures_line(char* out, size_t size)
{
    std::snprintf(out, size, "Treasures %d of %d", treasures_counted(), ITEM_COUNT - FIRST_TREASURE);
}

void draw_status_lines(BITMAP* target)
{
    char line[40];
    health_line(line, sizeof line);
    // Health 50 is still white, 49 is red.
    draw_text(target, line, STATUS_X, STATUS_Y, game.health < LOW_HEALTH ? makecol(255, 0, 0) : white());
    // Measured now, because the buffer is about to be reused for the treasures.
    note_drawn_over(target, STATUS_X, STATUS_Y, text_width(line), line_height());
    treasures_line(line, sizeof line);
    const int y = STATUS_Y + packed_line_step();
    draw_text(target, line, STATUS_X, y, white());
    note_drawn_over(target, STATUS_X, y, text_width(line), line_height());
    if (sound_muted()) {
        const int muted_y = y + packed_line_step();
        draw_text(target, MUTED_LINE, STATUS_X, muted_y, white());
        note_drawn_over(target, STATUS_X, muted_y, text_width(MUTED_LINE), line_height());
    }
}
