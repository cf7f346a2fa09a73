// Scoring the game, keeping the high score and showing its last box.
#include "shell/end_of_game.h"

#include <allegro.h>

#include "devices/input.h"
#include "devices/presenter.h"
#include "display/boxes.h"
#include "display/end_screen.h"
#include "persist/high_score.h"
#include "persist/score.h"
#include "state/game_state.h"

void show_end_screen(int outcome, bool named)
{
    const int score = compute_score();
    if (named) {
        raise_high_score(score);
        // Kept before the box: a window closed or a game killed there loses nothing.
        keep_high_score(score, game.player_name);
    }
    BITMAP* box = build_end_box(outcome, score);
    show_box(box);
    // ENTER, ESC, SPACE or the close button: either way the game then ends.
    while (!box_close_key_held())
        wait_poll();
    destroy_bitmap(box);
}
