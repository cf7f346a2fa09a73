// A new game's set-up from the loaded castle: the tables copied, the player's values, the
// flags and messages cleared. Nothing is drawn and nothing asked.
#pragma once

// The monsters from their table.
void init_monsters();

// Copies the item table and writes the visible items' letters into the loaded rooms.
void init_items();

// The player's values at a new game: the castle's start room and place, facing down, health 200, nothing
// carried, one room visited.
void set_new_game_values();

// A new game in the castle the rooms hold (load it first): both message lines emptied,
// monsters and items from their tables, the player's new-game values, the three flags
// cleared. The player's name and the high score are left as they are.
void start_new_game();
