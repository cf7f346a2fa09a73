// Taking an item walked into, and searching for hidden ones (a new game's placing of the
// items is in state/new_game.h).
#pragma once

// The player's step met item letter c at (row, col) of the current room. Takes it unless six
// items are carried; true when the item was taken (the step goes on).
bool pick_up_item(char letter, int row, int col);

// SPACE: finds the items hidden in this room while a corner of the player is on a search
// spot (the shell then waits for SPACE to be released).
void search_here();
