// The four item commands: drop, use, look at and wear a carried item.
#pragma once

void cmd_drop();
void cmd_use();
void cmd_look_item();
void cmd_wear();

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
