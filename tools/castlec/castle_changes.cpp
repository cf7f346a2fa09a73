// The rows that the Scepter, the Magic Wand, the Key and the flood rewrite during play.
#include "castle_changes.h"

#include "castle_rules.h"

namespace castlec {

// Describes each change of play as a list of row patches and applies them to a copy of the
// castle's rows. tiles_of makes the copy, patches_of is the one place where a change's tiles are
// listed, and apply, room_of and the checks all read it from there, so the Castle itself stays as
// parsed.
CastleTiles tiles_of(const Castle& castle)
{
    CastleTiles tiles;
    for (int n = 1; n <= ROOMS; ++n)
        tiles[n - 1] = castle.room(n).rows;
    return tiles;
}

std::vector<RowPatch> patches_of(Change change)
{
    switch (change) {
    case CHANGE_GATE: return {{GATE_ROOM, GATE_ROW, 0, GATE_OPENED}};
    case CHANGE_WAND_A:
        return {{WAND_ROOM_A, WAND_A_FIRST_ROW, 0, WAND_A_EDGE_ROW},
                {WAND_ROOM_A, WAND_A_FIRST_ROW + 1, 0, WAND_A_MIDDLE_ROW},
                {WAND_ROOM_A, WAND_A_FIRST_ROW + 2, 0, WAND_A_MIDDLE_ROW},
                {WAND_ROOM_A, WAND_A_FIRST_ROW + 3, 0, WAND_A_EDGE_ROW}};
    case CHANGE_WAND_B: return {{WAND_ROOM_B, WAND_B_ROW, 0, WAND_B_OPENED}};
    // Two blanks: the door column named here and the one to its right.
    case CHANGE_DARK_DOOR: return {{DARK_ROOM, DARK_DOOR_ROW, DARK_DOOR_COL_A, "  "}};
    }
    return {};
}

// front() needs a non-empty list, so a new Change must get its patches first.
int room_of(Change change) { return patches_of(change).front().room; }

const char* name_of(Change change)
{
    switch (change) {
    case CHANGE_GATE: return "the Scepter opens the gate of room 1";
    case CHANGE_WAND_A: return "the Magic Wand opens the wall of room 67";
    case CHANGE_WAND_B: return "the Magic Wand opens the wall of room 77";
    case CHANGE_DARK_DOOR: return "the Key opens the door of room 68";
    }
    return "";
}

void apply(Change change, CastleTiles& tiles)
{
    // As many tiles go out as come in, so the row keeps its length.
    for (const RowPatch& p : patches_of(change))
        tiles[p.room - 1][p.row].replace(p.col, p.text.size(), p.text);
}

std::vector<RowPatch> flood_patches()
{
    // Both end columns belong to the flood, hence the + 1.
    std::string row(FLOOD_LAST_COL - FLOOD_FIRST_COL + 1, 't');
    row.front() = 'c';
    row.back() = 'c';
    return {{TRAP_ROOM, FLOOD_ROW_A, FLOOD_FIRST_COL, row}, {TRAP_ROOM, FLOOD_ROW_B, FLOOD_FIRST_COL, row}};
}

}  // namespace castlec
