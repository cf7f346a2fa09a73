// The main loop: one pass of checks and commands about ten times a second.
#pragma once

// One pass without the rest that paces it: draw, arrows, special rooms, the monster step,
// the command keys, the way out and the quit question. True when the game should end.
// box_closed_before: the close button closed a box before the pass (the introduction), so
// the pass asks the quit question as if it had closed one of its own.
bool run_pass(bool box_closed_before = false);

// Shows a sprung trap's flood frame by frame, the last frame held (see advance_flood).
void show_flood();

// SPACE and L as commands: the rule, then a wait for the key's release, so that one press
// acts once.
void search_key();
void look_key();

// How the game ended: 0 escaped, 1 died, 2 quit.
int decide_outcome();

// The end box over the last frame (shell/end_of_game.h). After a death the frame is drawn
// again first: the pass that killed the knight changed the health and the message lines after
// its own frame, and the box stands over the killing blow.
void show_the_end(bool named);

// The program: start-up, sound, introduction, the loop, shutdown. -1 when the game
// could not start, 1 otherwise.
int game_main();
