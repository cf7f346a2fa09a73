// castle_layout.h: the castle laid out on a grid of rooms by its edge exits, one grid per storey.
//
// Rooms joined by an edge exit sit side by side (up is the row above, right the next
// column), starting from one room and spreading breadth-first. A room whose place is taken
// goes to the nearest free cell of the same storey once the spread has stopped. Rooms that
// no edge exit reaches from there begin a storey of their own: first those that the stairs
// of the rooms already placed lead to, then any left, lowest number first.
#pragma once

#include <array>
#include <vector>

constexpr int MAP_SLOTS = 6;  // up, down, right, left, stairs down, stairs up
using RoomExitList = std::array<int, MAP_SLOTS>;

struct MapPlace {
    int storey = -1;  // -1 while unplaced
    int col = 0;      // cells, from the storey's top left corner
    int row = 0;
};

struct Storey {
    int cols = 0, rows = 0;
    int first_room = 0;  // the room the storey was begun from
};

struct CastleLayout {
    std::vector<MapPlace> places;  // room n at places[n - 1]
    std::vector<Storey> storeys;
};

struct Passage {
    int from = 0, to = 0;  // room numbers
    int slot = 0;          // the exit slot of `from`
    bool one_way = false;  // `to` does not lead back to `from` through the opposite slot
    bool beside = false;   // an edge exit whose target sits in the next cell that way
};

// The slot that leads back: up and down, right and left, the two stairs swap.
int opposite_slot(int slot);

// exits[n - 1] are the exits of room n; targets outside 1..exits.size() count as none.
CastleLayout lay_out_castle(const std::vector<RoomExitList>& exits, int first_room);

// Every exit of every room, in room and slot order.
std::vector<Passage> castle_passages(const std::vector<RoomExitList>& exits, const CastleLayout& layout);
