// The score of a game: monsters killed, treasures kept and rooms visited.
#pragma once

// The score of the game as it stands.
int compute_score();

// A score above the high score makes the player the holder; an equal one leaves the holder
// as he is.
void raise_high_score(int score);
