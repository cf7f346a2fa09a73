// The modal boxes: yes/no question, introduction, inventory and the name entry.
#pragma once

// Shows the two lines under "Are You Sure?"; true for Y, false for N (Y wins when both) and
// for the close button (noted). The answering key is taken.
bool confirm_box(const char* line1, const char* line2);

void show_intro();
// The number of rows of its text.
constexpr int INTRO_LINES = 14;
void show_inventory();

// The help box: the introduction's text, the best score and its holder, the folder of the
// player's saved game and high score and that of the settings (each cut at the front to fit);
// until ENTER, keypad ENTER, ESC or SPACE.
void show_help(const char* files_folder, const char* settings_folder);

// Asks for the player's name ("Sir " and at most 11 more) in a box over the game's screen,
// drawn as the game stands (a new game: state/new_game.h first).
void enter_player_name();

// True while ENTER, keypad ENTER, ESC or SPACE is held and not taken (the keys that close a
// box), or when the close button has been pressed (then taken and noted).
bool box_close_key_held();
// The close button closes a box: true when it was pressed, which is taken and noted for the
// main loop's quit question. Once the run is ending (devices/ending.h) it is true at once.
bool window_closes_box();
// Takes the keys that close a box, so the main loop sees none of them until released.
void take_box_close_keys();

// The "Paused" box, until P, ENTER, ESC or SPACE (or the close button).
void show_paused();

// Height of a box listing the carried items, one 32-pixel row each.
int item_list_box_height();
