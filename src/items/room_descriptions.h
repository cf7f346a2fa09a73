// L: what is special about the current room, then a wait for L to be released.
#pragma once

void look_room();
