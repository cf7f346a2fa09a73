// What the four item commands do to a carried item: drop, use, look at and wear it (the
// shell asks which item first).
#pragma once

// The tile a drop from the box at (x, y) facing `dir` aims at: the tile beyond the box's top
// left corner (up, left) or bottom right corner (down, right). It may lie outside the room.
struct TileSpot {
    int col;
    int row;
};
TileSpot drop_target(int x, int y, int dir);

// Puts the item on the blank tile in front of the player; does nothing when that tile is
// not a blank or lies outside the room.
void drop_item(int i);
void use_item(int i);
void describe_item(int i);
void wear_item(int i);

// Wear Item on a chosen item: "You Are Allready Wearing It!" when it is worn already.
void wear_chosen_item(int i);
