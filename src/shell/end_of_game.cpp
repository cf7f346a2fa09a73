// Scoring the game, keeping the high score and showing its last box.
#include "shell/end_of_game.h"

#include <allegro.h>
#include <cstdio>

#include "devices/data_files.h"
#include "devices/ending.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "display/boxes.h"
#include "display/end_screen.h"
#include "persist/high_score.h"
#include "shell/castle_choice.h"
#include "persist/score.h"
#include "state/game_state.h"
#include "state/shown_text.h"

namespace {

// The game's score as it is kept.
struct ScoreKeeping {
    bool game_begun = false;
    bool scored = false;
    bool waiting_for_lock = false;
    int final_score = 0;
    char final_holder[sizeof game.player_name] = "";
};

ScoreKeeping score_keeping;

// One try at keeping the score; true unless another copy still holds the lock.
bool try_keeping(int wait_ms)
{
    score_keeping.waiting_for_lock =
        keep_high_score_within(score_keeping.final_score, score_keeping.final_holder, wait_ms) == KeepResult::lock_busy;
    return !score_keeping.waiting_for_lock;
}

void score_game(bool named)
{
    begin_keeping();
    score_keeping.scored = true;
    score_keeping.final_score = compute_score();
    if (!named || !castle_keeps_best_score())
        return;
    raise_high_score(score_keeping.final_score);
    std::snprintf(score_keeping.final_holder, sizeof score_keeping.final_holder, "%s", game.player_name);
    // Kept before the box: a window closed or a game killed there loses nothing.
    try_keeping(KEEP_WAIT_MS);
}

}  // namespace

void note_game_begun() { score_keeping.game_begun = true; }

void show_end_screen(int outcome, bool named)
{
    score_game(named);
    if (end_requested())
        return;
    BITMAP* box = build_end_box(outcome, score_keeping.final_score);
    show_box(box);
    // ENTER, ESC, SPACE or the close button: either way the game then ends.
    BoxResult how = BoxResult::CHOSEN;
    while (!box_closing(&how)) {
        wait_poll();
        if (score_keeping.waiting_for_lock)
            try_keeping(0);
    }
    destroy_bitmap(box);
}

void finish_keeping_score()
{
    begin_keeping();
    if (score_keeping.waiting_for_lock && !try_keeping(KEEP_WAIT_MS))
        std::fprintf(stderr, "dravnor: %s: the high score is not kept: another program held the lock on its folder\n",
                     shown_text(high_score_path()).c_str());
    score_keeping.waiting_for_lock = false;
}

bool keep_score_of_game_in_play()
{
    if (score_keeping.game_begun && !score_keeping.scored)
        score_game(true);
    return score_keeping.game_begun;
}

void reset_end_of_game() { score_keeping = ScoreKeeping(); }
