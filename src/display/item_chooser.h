// The item chooser: a box listing the carried items, UP and DOWN to move, ENTER or SPACE to
// choose, ESC to cancel.
#pragma once

// The index of the chosen item, or -1 when nothing was chosen.
int choose_item(const char* title);
