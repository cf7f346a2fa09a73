// Scoring the game and showing its last box.
#include "shell/end_of_game.h"

#include <allegro.h>

#include "devices/input.h"
#include "devices/presenter.h"
#include "display/boxes.h"
#include "display/end_screen.h"
#include "persist/score.h"

void show_end_screen(int outcome)
{
    BITMAP* box = build_end_box(outcome, compute_score());
    show_box(box);
    // ENTER, ESC, SPACE or the close button: either way the game then ends.
    while (!box_close_key_held())
        wait_poll();
    destroy_bitmap(box);
}
