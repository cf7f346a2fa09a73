// The modal boxes: yes/no question, introduction, inventory and the name entry.
#pragma once

// Shows the two lines under "Are You Sure?"; true for Y, false for N (Y wins when both).
bool confirm_box(const char* line1, const char* line2);

void show_intro();
void show_inventory();

// The player's values at a new game: room 1 at (384, 412) facing down, health 200, nothing
// carried, one room visited.
void set_new_game_values();

// Sets the player's new-game values, then asks for the name ("Sir " and at most 11 more).
void enter_player_name();

// True while ENTER, keypad ENTER, ESC or SPACE is held: the keys that close a box.
bool box_close_key_held();

// Height of a box listing the carried items, one 32-pixel row each.
int item_list_box_height();
