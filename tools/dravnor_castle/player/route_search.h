// Breadth-first search over the places the knight can stand, each edge one held arrow key
// played by the game's own rules on a copy of the world.
#pragma once

#include <functional>
#include <vector>

#include "player/world_sim.h"

struct RouteQuery {
    // Called with the game state live after each step (and once at the start, where
    // arrow is 0): a tag of 0 or more when the place reached is a goal, else -1.
    std::function<int(int arrow)> goal;
    // Items the knight may pick up on the way (a step that takes any other item is refused).
    int32_t may_take = 0;
    // Rooms not to be entered (by number, 1..84).
    std::vector<bool> shunned = std::vector<bool>(ROOM_COUNT + 1, false);
    // Stops after this many places.
    int max_places = 400000;
    // With false the search stays in its starting room; the exits it could take are noted.
    bool leave_room = true;
    // Keeps every place visited in Route::visited.
    bool keep_visited = false;
};

struct Route {
    int tag = -1;                 // the goal reached, -1 when none
    std::vector<int> arrows;      // one held arrow key per pass
    std::vector<Place> expected;  // where each pass should leave the knight
    int places = 0;               // places visited by the search
    std::vector<int> exits_seen;  // rooms an exit leads to, for searches kept in one room
    std::vector<Place> visited;   // with keep_visited
};

// Searches from the base world's player. The feed must be silent while it runs; the
// game state is the base world again when it returns.
Route find_route(const WorldCopy& base, const RouteQuery& query);
