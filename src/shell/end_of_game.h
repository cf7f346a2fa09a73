// The end of a game: its score, and the "Game Over" box shown until the player closes it.
#pragma once

// Scores the game (which may raise the high score), keeps the high score in hiscore.dat
// at once, shows the "Game Over" box and waits
// until ENTER, keypad ENTER, ESC or SPACE is held. outcome: 0 escaped, 1 died, 2 quit.
// named false: the game was quit from the name box, before a name was taken, and the high
// score is left alone.
void show_end_screen(int outcome, bool named = true);
