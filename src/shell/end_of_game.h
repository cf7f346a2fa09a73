// The end of a game: its score, and the "Game Over" box shown until the player closes it.
#pragma once

// Scores the game (which may raise the high score), keeps the high score in hiscore.dat
// at once, shows the "Game Over" box and waits until ENTER, keypad ENTER, ESC or SPACE is
// held. outcome: 0 escaped, 1 died, 2 quit. named false: the game was quit from the name box,
// before a name was taken, and the high score is left alone. Another copy of the game holding
// the lock on the player's folder delays the box by at most KEEP_WAIT_MS: the score is then
// kept as soon as the lock is free while the box waits, or at the latest by
// finish_keeping_score. A run that is ending (a signal) keeps the score and shows no box.
void show_end_screen(int outcome, bool named = true);

constexpr int KEEP_WAIT_MS = 2000;

// Once the game is over: a score still waiting for the lock is kept now (waiting at most
// KEEP_WAIT_MS), else stderr says it could not be kept.
void finish_keeping_score();

// Keeps the score of a game still in play as a quit would (outcome aside), when no score
// has been kept yet: for a run ending without its display. Nothing before the game began;
// false then.
bool keep_score_of_game_in_play();

// The game has begun (a name was taken): from now on it has a score to keep.
void note_game_begun();

// As a new game finds it: not begun, not scored, no score waiting for the lock.
void reset_end_of_game();
