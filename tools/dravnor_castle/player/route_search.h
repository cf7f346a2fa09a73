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
    int max_places = 1000000;
    // With false the search stays in its starting room; the exits it could take are noted.
    bool leave_room = true;
    // Keeps every place visited in Route::visited.
    bool keep_visited = false;
    // Not 0: the goal's own description (what it looks for, from the game as it stands), so
    // that a search that found nothing in the whole of its reach is remembered: a later one
    // with the same goal and world (the knight elsewhere in that reach) finds nothing either,
    // and is answered at once. Only for goals that read nothing but the place, the room and
    // what is carried after a step, and for searches that leave the room.
    uint64_t memo_key = 0;
};

struct Route {
    int tag = -1;                 // the goal reached, -1 when none
    std::vector<int> arrows;      // one held arrow key per pass
    std::vector<Place> expected;  // where each pass should leave the knight
    int places = 0;               // places visited by the search
    std::vector<int> exits_seen;  // rooms an exit leads to, for searches kept in one room
    std::vector<Place> visited;   // with keep_visited
};

// Forgets every search remembered (a castle loaded, a game begun).
void forget_searches();

// The places every search visited since reset_search_count, and the most they may visit
// (0: no limit). A search stops where the limit is reached, as at its own max_places: the
// bound of a whole proof, counted so that it does not hang on the machine's speed.
void reset_search_count();
void set_search_limit(long places);
long searched_places();
bool search_limit_reached();

// Searches from the base world's player. The feed must be silent while it runs; the
// game state is the base world again when it returns.
Route find_route(const WorldCopy& base, const RouteQuery& query);
