// The score of a game: monsters killed, treasures kept and rooms visited.
#pragma once

// The score of the game as it stands. A score above the high score makes the player the
// holder; an equal one leaves the holder as he is.
int compute_score();

// True for a treasure (items 9..21) that counts: carried, or lying in room 1.
bool treasure_collected(int item);
