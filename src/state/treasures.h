// Which treasures count at the end of a game, for the score and the end box alike.
#pragma once

// True for a treasure (items 9..21) that counts at the end: carried, or lying in room 1.
bool treasure_collected(int item);
