// Leaving rooms across their edges and by stairs, and what entering a room sets going.
#pragma once

// Enters room n (1..84): empties the messages, swaps the active monsters and counts the
// room when it is new. The caller places the player. Any other n is refused.
void enter_room(int n);

void deactivate_room_monsters(int room);
void activate_room_monsters(int room);

// For one held arrow key: the exit across the room's edge, before the step ...
void take_edge_exit(int arrow_key);
// ... and the stairs the step ran into, after it.
void take_stairs(int arrow_key);
// Called with the arrow key as the stairs are taken, before the room changes (the shell
// waits there for the key's release); nullptr (the default): nothing.
extern void (*before_stairs)(int arrow_key);

// The step direction of an arrow key (KEY_LEFT 2, KEY_RIGHT 3, KEY_UP 0, KEY_DOWN 1).
int arrow_direction(int arrow_key);
