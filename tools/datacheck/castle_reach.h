// The loaded castle walked with the game's own step, exits, stairs, drop and pick-up: every
// tile a drop can reach must be walked into again, every room must take a drop somewhere,
// and every item and search spot must be reached.
#pragma once

#include <string>
#include <vector>

struct ReachReport {
    std::vector<std::string> faults;  // "room R row r column c: what is wrong", one per tile
    long positions = 0;               // knight positions reached, over all rooms
    int rooms = 0;                    // rooms he stands in
    int drop_tiles = 0;               // blank tiles a drop can land on
    int items = 0;                    // visible items picked up again by a real step
    int search_spots = 0;             // '#' tiles stood on
    bool escaped = false;             // room 84 entered
};

// Walks from the new-game position through `game.rooms` as load_castle left them, with every
// way opened (the Scepter and the Magic Wand used, the Key and the Lamp carried, the Necklace
// worn) and no monsters, which only ever block for a while. The walk is a superset of what
// any game can reach. The game state is restored before returning.
ReachReport check_castle_reach();
