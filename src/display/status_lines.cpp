// The two status lines: drawn every frame from the game state, changing nothing.
#include "display/status_lines.h"

#include <allegro.h>
#include <cstdio>

#include "display/screen.h"
#include "state/game_state.h"
#include "state/item_table.h"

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
    draw_text(target, line, STATUS_X, STATUS_Y, game.health < LOW_HEALTH ? makecol(255, 0, 0) : white());
    treasures_line(line, sizeof line);
    draw_text(target, line, STATUS_X, STATUS_Y + line_height() - 6, white());
}
