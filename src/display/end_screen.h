// The last box of a game: how it ended, the treasures kept, the monsters killed, the score.
#pragma once

struct BITMAP;

// Scores the game (which may raise the high score), shows the "Game Over" box and waits
// until ENTER, keypad ENTER, ESC or SPACE is held. outcome: 0 escaped, 1 died, 2 quit.
void show_end_screen(int outcome);

// The box itself, for a given outcome and score; the caller destroys it.
BITMAP* build_end_box(int outcome, int score);
