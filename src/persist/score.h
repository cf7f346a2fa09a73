// The score of a game: monsters killed, treasures kept and rooms visited.
#pragma once

constexpr int TREASURE_POINTS = 50;  // each treasure kept
constexpr int ROOM_POINTS = 3;       // each room visited

// The score of the game as it stands.
int compute_score();

// A score above the high score makes the player the holder; an equal one leaves the holder
// as he is.
void raise_high_score(int score);
