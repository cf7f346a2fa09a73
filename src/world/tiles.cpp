// Tile tests shared by movement, searching and the room descriptions.
#include "world/tiles.h"

#include "state/game_state.h"
#include "state/item_table.h"

bool in_stored_grid(int col, int row) { return col >= 0 && col < ROOM_COLS && row >= 0 && row < ROOM_ROWS; }

char tile_at(int col, int row)
{
    return in_stored_grid(col, row) ? current_room_record().tiles[row][col] : TILE_OUTSIDE;
}

bool player_on_search_spot()
{
    const BoxTiles b = box_tiles(game.player_x, game.player_y);
    return tile_at(b.first_col, b.first_row) == TILE_SEARCH_SPOT ||
           tile_at(b.first_col, b.last_row) == TILE_SEARCH_SPOT ||
           tile_at(b.last_col, b.first_row) == TILE_SEARCH_SPOT || tile_at(b.last_col, b.last_row) == TILE_SEARCH_SPOT;
}

bool castle_tile_char(char c)
{
    return c == TILE_FLOOR || c == TILE_SEARCH_SPOT || c == TILE_GROUND || (c >= 'a' && c <= 'z') ||
           item_of_letter(c) >= 0;
}
