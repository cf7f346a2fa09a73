// The four item commands: D, U, LEFT SHIFT and RIGHT SHIFT ask for a carried item in the
// chooser, then drop, use, look at or wear it. Nothing chosen: nothing happens.
#pragma once

void cmd_drop();
void cmd_use();
void cmd_look_item();
void cmd_wear();
