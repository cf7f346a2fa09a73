// The end of a game: its score, and the "Game Over" box shown until the player closes it.
#pragma once

// Scores the game (which may raise the high score), keeps the high score in hiscore.dat
// at once, shows the "Game Over" box and waits
// until ENTER, keypad ENTER, ESC or SPACE is held. outcome: 0 escaped, 1 died, 2 quit.
void show_end_screen(int outcome);
