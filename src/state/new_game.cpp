// A new game's set-up: the one place that copies the tables and sets the starting values.
#include "state/new_game.h"

#include "state/castle_copy.h"
#include "state/facing_frames.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/messages.h"
#include "state/monster_table.h"

void init_monsters()
{
    for (int i = 0; i < MONSTER_COUNT; ++i)
        game.monsters[i] = monster_table[i];
}

void init_items()
{
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = item_table[i];
        game.items[i] = it;
        // Rows and columns count from 1; a letter goes only where the stored grid has a tile.
        const bool in_grid = it.col >= 1 && it.col <= ROOM_COLS && it.row >= 1 && it.row <= ROOM_ROWS;
        if (!item_hidden(it) && in_grid)
            game.rooms[it.room - 1].tiles[it.row - 1][it.col - 1] = static_cast<char>('A' + it.sprite);
    }
}

void set_new_game_values()
{
    game.player_x = castle.places.start_x;
    game.player_y = castle.places.start_y;
    game.player_dir = DIR_DOWN;
    game.player_frame = FACING_DOWN_FRAME;
    game.carried = 0;
    game.carried_count = 0;
    game.worn = 0;
    game.current_room = castle.places.start_room;
    game.health = FULL_HEALTH;
    game.rooms_visited = 1;
}

void start_new_game()
{
    clear_messages();
    init_monsters();
    remember_castle_tiles();
    init_items();
    set_new_game_values();
    reset_flags();
}
