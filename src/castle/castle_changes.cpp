// The rows that the Scepter, the Magic Wand, the Key and the flood rewrite during play.
#include "castle/castle_changes.h"

namespace castlec {

// Works on a copy, so that apply can rewrite rows while the castle itself keeps its starting
// tiles.
CastleTiles tiles_of(const Castle& castle)
{
    CastleTiles tiles;
    for (int n = 1; n <= ROOMS; ++n)
        tiles[n - 1] = castle.room(n).rows;
    return tiles;
}

std::vector<RowPatch> patches_of(const Castle& castle, Change change)
{
    switch (change) {
    case CHANGE_GATE:
        return {{castle.record.places.gate_room, castle.record.places.gate_row, 0, castle.record.places.gate_opened}};
    // Four neighbouring rows from two stored texts: with a first row of 7, rows 7 and 10 get the
    // edge row, 8 and 9 the middle row.
    case CHANGE_WAND_A:
        return {{castle.record.places.wand_room_a, castle.record.places.wand_a_first_row, 0,
                 castle.record.places.wand_a_edge_row},
                {castle.record.places.wand_room_a, castle.record.places.wand_a_first_row + 1, 0,
                 castle.record.places.wand_a_middle_row},
                {castle.record.places.wand_room_a, castle.record.places.wand_a_first_row + 2, 0,
                 castle.record.places.wand_a_middle_row},
                {castle.record.places.wand_room_a, castle.record.places.wand_a_first_row + 3, 0,
                 castle.record.places.wand_a_edge_row}};
    case CHANGE_WAND_B:
        return {
            {castle.record.places.wand_room_b, castle.record.places.wand_b_row, 0, castle.record.places.wand_b_opened}};
    case CHANGE_DARK_DOOR:
        return {{castle.record.places.dark_room, castle.record.places.dark_door_row,
                 castle.record.places.dark_door_col_a, "  "}};
    }
    // A combination of flags, such as CHANGE_GATE | CHANGE_WAND_A, matches no case and gives an
    // empty list.
    return {};
}

// The patches of one change share a room, so the first one names it. front() needs a non-empty
// list, hence a single Change.
int room_of(const Castle& castle, Change change) { return patches_of(castle, change).front().room; }

std::string name_of(const Castle& castle, Change change)
{
    const std::string room = " of room " + std::to_string(room_of(castle, change));
    switch (change) {
    case CHANGE_GATE: return "the Scepter opens the gate" + room;
    case CHANGE_WAND_A: return "the Magic Wand opens the wall" + room;
    case CHANGE_WAND_B: return "the Magic Wand opens the wall" + room;
    case CHANGE_DARK_DOOR: return "the Key opens the door" + room;
    }
    return "";
}

// The text replaces as many tiles as it has characters, so the row keeps its length while the
// patch ends inside it.
void apply(const Castle& castle, Change change, CastleTiles& tiles)
{
    for (const RowPatch& p : patches_of(castle, change))
        tiles[p.room - 1][p.row].replace(p.col, p.text.size(), p.text);
}

// Both end columns are included: columns 3 to 7 give five tiles, "ctttc". The last column must not
// lie before the first.
std::vector<RowPatch> flood_patches(const Castle& castle)
{
    std::string row(castle.record.places.flood_last_col - castle.record.places.flood_first_col + 1, 't');
    row.front() = 'c';
    row.back() = 'c';
    return {
        {castle.record.places.trap_room, castle.record.places.flood_row_a, castle.record.places.flood_first_col, row},
        {castle.record.places.trap_room, castle.record.places.flood_row_b, castle.record.places.flood_first_col, row}};
}

}  // namespace castlec
