// The item chooser: a box listing the carried items, UP and DOWN to move, ENTER or SPACE to
// choose, ESC to cancel.
#pragma once

#include "display/boxes.h"

// The box's answer, and with CHOSEN the index of the chosen item (else -1). ENTER or SPACE
// with nothing carried is CANCELLED.
struct ItemChoice {
    BoxResult result;
    int item;
};

ItemChoice choose_item(const char* title);
