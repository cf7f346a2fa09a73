// The last box of a game: how it ended, the treasures kept, the monsters killed, the score.
#pragma once

struct BITMAP;

// The "Game Over" box for an outcome (0 escaped, 1 died, 2 quit) and a score, drawn from
// the game as it stands; the caller destroys it.
BITMAP* build_end_box(int outcome, int score);
