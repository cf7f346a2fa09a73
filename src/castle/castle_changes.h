// The tile rows that play rewrites: the gate, the two wand doors and the dark room's door.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "castle/castle_model.h"

namespace castlec {

enum Change {
    CHANGE_GATE = 1,       // the Scepter used in room 1
    CHANGE_WAND_A = 2,     // the Magic Wand used in room 67
    CHANGE_WAND_B = 4,     // the Magic Wand used in room 77
    CHANGE_DARK_DOOR = 8,  // the Key carried into the door of room 68
};
constexpr int ALL_CHANGES = 15;
constexpr Change CHANGES[] = {CHANGE_GATE, CHANGE_WAND_A, CHANGE_WAND_B, CHANGE_DARK_DOOR};

// One rewritten stretch of a row: `text` replaces the tiles from column `col` on.
struct RowPatch {
    int room;
    int row;
    int col;
    std::string text;
};

// The tiles of all rooms, room n at index n - 1, as play changes them.
using CastleTiles = std::array<std::array<std::string, ROWS>, ROOMS>;

CastleTiles tiles_of(const Castle& castle);
std::vector<RowPatch> patches_of(const Castle& castle, Change change);
int room_of(const Castle& castle, Change change);
std::string name_of(const Castle& castle, Change change);
void apply(const Castle& castle, Change change, CastleTiles& tiles);

// The flood of the trap room: walls at its ends, water between.
std::vector<RowPatch> flood_patches(const Castle& castle);

}  // namespace castlec
