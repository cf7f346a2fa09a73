// The four item commands: drop, use, look at and wear a carried item.
#pragma once

void cmd_drop();
void cmd_use();
void cmd_look_item();
void cmd_wear();

// Puts the item on the blank tile in front of the player; does nothing when that tile is
// not a blank or lies outside the room.
void drop_item(int i);
void use_item(int i);
void describe_item(int i);
void wear_item(int i);
