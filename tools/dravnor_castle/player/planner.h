// Choosing what the player program does next: the nearest thing worth doing, found by
// searching the castle with the game's own rules from where the knight stands.
#pragma once

#include <string>
#include <vector>

#include "player/route_search.h"
#include "state/item_table.h"
#include "state/treasures.h"  // treasure_collected: what the end box counts

enum ActionKind { ACT_STUCK, ACT_TAKE, ACT_SEARCH, ACT_USE, ACT_DROP, ACT_WEAR, ACT_EXIT };

struct Plan {
    ActionKind kind = ACT_STUCK;
    int item = -1;     // the item taken, used, dropped or worn
    int room = 0;      // where the action happens
    Route route;       // the walk before it (empty when it happens where the knight is)
    std::string what;  // one line for the log
};

struct PlanOptions {
    bool monsters_block = false;     // keep the current room's monsters as obstacles
    int heal_below = 110;            // drink from the Wine Flask below this health
    bool escape_when_stuck = false;  // with no other goal, make for the way out
    std::vector<int> given_up;       // goals not to be chosen (goal_of): their ways stay barred
};

// What the plan is for (its kind, item and room) as one number.
int goal_of(const Plan& plan);

// Reads the real game state and puts it back unchanged. The feed must be silent.
Plan next_plan(const PlanOptions& options);

bool is_treasure(int item);
int treasures_collected();

// True while the item still serves a rule of the game: a use that changes the castle,
// the dark room and its door, the trap, the wounds, or a monster left to fight.
bool item_has_role(int item);

// The rooms in which using the item changes the castle's tiles or sends a monster away,
// found by trying it in each room on a copy of the game.
std::vector<int> use_rooms(int item);

// Whether the item, dropped from where the knight stands, lands on a drawn tile and cuts
// off no place or exit of the room that he could reach before.
bool drop_is_harmless(int item);

// A hurtable monster of the room that is still alive.
bool room_has_live_monster(int room);
