// L: what is special about the current room (the shell then waits for L to be released).
#pragma once

void look_room();
