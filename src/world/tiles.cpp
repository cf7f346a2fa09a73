// Tile tests shared by movement, searching and the room descriptions, and the castle's tile
// alphabet.
#include "world/tiles.h"

#include "state/castle_copy.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/castle_record.h"

#include <initializer_list>

bool in_stored_grid(int col, int row) { return col >= 0 && col < ROOM_COLS && row >= 0 && row < ROOM_ROWS; }

char tile_at(int col, int row)
{
    // The bounds are tested before the grid is indexed, and the '\0' given outside is no tile that
    // tile_passes accepts, so beyond the grid counts as closed.
    return in_stored_grid(col, row) ? current_room_record().tiles[row][col] : TILE_OUTSIDE;
}

bool player_on_search_spot()
{
    const BoxTiles b = box_tiles(game.player_x, game.player_y);
    // When the box spans a single column or row, first and last are equal and the same tile is
    // tested twice, which does no harm.
    return tile_at(b.first_col, b.first_row) == TILE_SEARCH_SPOT ||
           tile_at(b.first_col, b.last_row) == TILE_SEARCH_SPOT ||
           tile_at(b.last_col, b.first_row) == TILE_SEARCH_SPOT || tile_at(b.last_col, b.last_row) == TILE_SEARCH_SPOT;
}

bool castle_tile_char(char c)
{
    return c == TILE_FLOOR || c == TILE_SEARCH_SPOT || c == TILE_GROUND || (c >= 'a' && c <= 'z') ||
           item_of_letter(c) >= 0;
}

bool play_writes_tile(char c)
{
    if (c == TILE_FLOOR || item_of_letter(c) >= 0)
        return true;
    for (const char* row : {castle.places.gate_opened, castle.places.wand_a_edge_row, castle.places.wand_a_middle_row,
                            castle.places.wand_b_opened})
        for (const char* t = row; *t; ++t)
            if (*t == c)
                return true;
    return false;
}

TileAlphabet castle_alphabet()
{
    TileAlphabet a;
    // The counter is an int because no 8-bit type could reach 256 and end the loop.
    for (int c = 0; c < 256; ++c)
        a.holds[c] = play_writes_tile(static_cast<char>(c));
    // The rooms are read from castle_tiles, not game.rooms, so tiles changed in play do not alter
    // the result.
    for (const auto& room : castle_tiles)
        for (const auto& row : room)
            for (char c : row)
                a.holds[static_cast<unsigned char>(c)] = true;
    // Applied last, so a character from either source stays only if castle_tile_char accepts it.
    for (int c = 0; c < 256; ++c)
        a.holds[c] = a.holds[c] && castle_tile_char(static_cast<char>(c));
    return a;
}
