// Tile tests shared by movement, searching and the room descriptions.
#include "world/tiles.h"

#include "state/game_state.h"
#include "state/item_table.h"

bool tile_passes(char c) { return c == TILE_FLOOR || c == TILE_SEARCH_SPOT || c == TILE_GROUND; }

bool in_stored_grid(int col, int row) { return col >= 0 && col < ROOM_COLS && row >= 0 && row < ROOM_ROWS; }

char tile_at(int col, int row)
{
    return in_stored_grid(col, row) ? current_room_record().tiles[row][col] : TILE_OUTSIDE;
}

bool player_on_search_spot()
{
    const int left = tile_of(game.player_x), right = tile_of(game.player_x + BOX_FAR);
    const int top = tile_of(game.player_y), bottom = tile_of(game.player_y + BOX_FAR);
    return tile_at(left, top) == TILE_SEARCH_SPOT || tile_at(left, bottom) == TILE_SEARCH_SPOT ||
           tile_at(right, top) == TILE_SEARCH_SPOT || tile_at(right, bottom) == TILE_SEARCH_SPOT;
}

bool castle_tile_char(char c)
{
    return c == TILE_FLOOR || c == TILE_SEARCH_SPOT || c == TILE_GROUND || (c >= 'a' && c <= 'z') ||
           item_of_letter(c) >= 0;
}
