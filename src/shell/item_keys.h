// The four item commands: D, U, LEFT SHIFT and RIGHT SHIFT ask for a carried item in the
// chooser, then drop, use, look at or wear it. Nothing chosen: nothing happens. Each returns
// the chooser's answer.
#pragma once

#include "display/boxes.h"

BoxResult cmd_drop();
BoxResult cmd_use();
BoxResult cmd_look_item();
BoxResult cmd_wear();
