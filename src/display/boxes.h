// The modal boxes: the yes/no question, the introduction, the inventory, the help, the name
// entry and the pause; how a box ends, and the size of the item list.
#pragma once

// How a box ended, the one answer of every box and of the item chooser. CHOSEN: Y, ENTER,
// keypad ENTER or SPACE (P for the pause, an item for the chooser). CANCELLED: N, or ESC (or
// the chooser with nothing to choose). WINDOW_CLOSED: the window's close button, or the run
// ending (devices/ending.h). A box the close button closes takes its press; its caller hands
// the answer up, and the main loop then asks the quit question.
enum class BoxResult { CHOSEN, CANCELLED, WINDOW_CLOSED };

// Shows the two lines under "Are You Sure?": CHOSEN for Y, CANCELLED for N (Y wins when
// both). The answering key is taken.
BoxResult confirm_box(const char* line1, const char* line2);

// The boxes below close on ENTER, keypad ENTER, SPACE (CHOSEN), ESC (CANCELLED) or the close
// button; the closing key is taken.
BoxResult show_intro();
// The number of rows of its text.
constexpr int INTRO_LINES = 14;
BoxResult show_inventory();

// The help box: the introduction's text and beside it how to play (six items carried, what
// a treasure counts, the Scepter's gate, every key); under them the best score and its holder,
// the folder of the player's saved game and high score and that of the settings (each cut at
// the front to fit), and the picture in use ("fit, 1440 by 1080 on the whole screen"); until
// ENTER, keypad ENTER, ESC or SPACE.
BoxResult show_help(const char* files_folder, const char* settings_folder, const char* picture);
// The rows of how to play, beside the introduction's.
extern const char how_to_play_lines[INTRO_LINES][40];

// Asks for the player's name ("Sir " and at most 11 more) in a box over the game's screen,
// drawn as the game stands (a new game: state/new_game.h first). CHOSEN once a name is
// entered, or WINDOW_CLOSED.
BoxResult enter_player_name();

// True when a key that closes a box is held and not taken (ENTER, keypad ENTER, SPACE, ESC) or
// the close button was pressed, and then how: the box's answer.
bool box_closing(BoxResult* how);
// The close button closes a box: true when it was pressed, and the press is taken. Once the
// run is ending (devices/ending.h) it is true at once.
bool window_closes_box();
// Takes the keys that close a box, so the main loop sees none of them until released.
void take_box_close_keys();

// A list box's cursor: UP, then DOWN, held moves it one line within count lines, once per
// press. True when it moved.
bool step_list_cursor(int* cursor, int count);
// How a list box ended once box_closing said so: true when its line is chosen (ENTER or SPACE
// still held once ESC is let go; the close button never chooses). The closing keys are taken.
bool list_line_chosen(BoxResult how);

// The "Paused" box, until P, ENTER, ESC or SPACE (or the close button).
BoxResult show_paused();

// Height of a box listing the carried items, one 32-pixel row each.
int item_list_box_height();
