// Goal choice. The goals are the game's own: items lying in rooms, items hidden where a
// search spot is, uses that change the castle (found by trying each carried item in every
// room on a copy), treasures to bring to the courtyard, and the way out once all thirteen
// are collected. A breadth-first search over the rules reaches the nearest of them; the
// six-item limit is kept by carrying back whatever no longer serves a rule.
#include "player/planner.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "state/monster_table.h"
#include "items/item_commands.h"
#include "state/item_table.h"
#include "state/treasures.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

constexpr int TAG_SPAN = 10000;  // a goal tag: kind * TAG_SPAN + item * 100 + room

int tag_of(ActionKind kind, int item, int room) { return kind * TAG_SPAN + (item + 1) * 100 + room; }

bool carried(int i) { return game.carried & item_flag(i); }

std::vector<int> rooms_changed_by(int item)
{
    static WorldCopy before;
    save_world(before);
    std::vector<int> rooms;
    for (int r = 1; r <= ROOM_COUNT; ++r) {
        game.current_room = r;
        use_item(item);
        bool changed = std::memcmp(game.rooms, before.game.rooms, sizeof game.rooms) != 0;
        for (int m = 0; m < MONSTER_COUNT && !changed; ++m)
            changed = game.monsters[m].room != before.game.monsters[m].room ||
                      game.monsters[m].state != before.game.monsters[m].state;
        if (changed)
            rooms.push_back(r);
        load_world(before);
    }
    return rooms;
}

bool any_live_monster()
{
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (game.monsters[i].room > 0 && game.monsters[i].state != MONSTER_DEAD)
            return true;
    return false;
}

bool wanted(int i)
{
    if (carried(i))
        return false;
    if (is_treasure(i))
        return game.items[i].room != castle.places.start_room;
    return item_has_role(i);
}

bool deliverable(int i) { return carried(i) && !item_has_role(i); }

bool lies_visible(int i) { return !carried(i) && game.items[i].room >= 1 && game.items[i].room <= ROOM_COUNT; }

int hidden_room(int i)
{
    const int r = hiding_room(game.items[i]);
    return (!carried(i) && r >= 1 && r <= ROOM_COUNT) ? r : 0;
}

std::vector<bool> shunned_rooms(bool shun)
{
    std::vector<bool> rooms(ROOM_COUNT + 1, false);
    if (shun && !carried(ITEM_SWORD))
        for (int r = 1; r <= ROOM_COUNT; ++r)
            rooms[r] = r != game.current_room && room_has_live_monster(r);
    return rooms;
}

// The tile a drop from here would fill, or -1 when the drop would do nothing (or fill a
// tile that is never drawn). The game state is left as it was.
int drop_target(int item)
{
    ItemRecord& it = game.items[item];
    const ItemRecord kept = it;
    const int32_t carried_was = game.carried, count_was = game.carried_count, worn_was = game.worn;
    drop_item(item);
    int target = -1;
    if (it.room == game.current_room && !(game.carried & it.flag)) {
        current_room_record().tiles[it.row][it.col] = TILE_FLOOR;
        if (it.col < PLAYFIELD_COLS && it.row < PLAYFIELD_ROWS)
            target = it.row * ROOM_COLS + it.col;
    }
    it = kept;
    game.carried = carried_was;
    game.carried_count = count_was;
    game.worn = worn_was;
    return target;
}

uint64_t xy_key(const Place& p) { return (uint64_t(uint32_t(p.x + 4096)) << 20) | uint32_t(p.y + 4096); }

// Whether a drop from here cuts off nothing: every place of the room the knight could
// reach before, except those on the dropped item's tile, and every exit, stay reachable.
bool drop_cuts_nothing(int item, int target)
{
    static WorldCopy before, after;
    save_world(before);
    drop_item(item);
    save_world(after);
    RouteQuery local;
    local.goal = [](int) { return -1; };
    local.leave_room = false;
    local.keep_visited = true;
    const Route was = find_route(before, local);
    const Route now = find_route(after, local);
    load_world(before);
    if (was.exits_seen.size() != now.exits_seen.size())
        return false;
    std::vector<uint64_t> kept;
    kept.reserve(now.visited.size());
    for (const Place& p : now.visited)
        kept.push_back(xy_key(p));
    std::sort(kept.begin(), kept.end());
    const int col = target % ROOM_COLS, row = target / ROOM_COLS;
    for (const Place& p : was.visited) {
        if (std::binary_search(kept.begin(), kept.end(), xy_key(p)))
            continue;
        if (!box_covers(box_tiles(p.x, p.y), col, row))
            return false;
    }
    return true;
}

Plan make_plan(const Route& route)
{
    Plan p;
    p.route = route;
    p.kind = static_cast<ActionKind>(route.tag / TAG_SPAN);
    p.item = (route.tag % TAG_SPAN) / 100 - 1;
    p.room = route.tag % 100;
    return p;
}

// Searches the planning world for the nearest goal the test accepts.
Route search(const WorldCopy& world, const std::function<int(int)>& goal, int32_t may_take, bool shun, bool local,
             uint64_t memo_key = 0)
{
    RouteQuery q;
    q.memo_key = memo_key;
    q.goal = goal;
    q.may_take = may_take;
    q.shunned = shunned_rooms(shun);
    q.leave_room = !local;
    return find_route(world, q);
}

void describe(Plan& p)
{
    static const char* verbs[] = {"stuck", "take", "search for", "use", "drop", "wear", "escape"};
    char line[160];
    std::snprintf(line, sizeof line, "%s %s in room %d (%zu steps)", verbs[p.kind],
                  p.item >= 0 ? game.items[p.item].name : "", p.room, p.route.arrows.size());
    p.what = line;
}

}  // namespace

std::vector<int> use_rooms(int item) { return rooms_changed_by(item); }

int goal_of(const Plan& plan) { return tag_of(plan.kind, plan.kind == ACT_SEARCH ? -1 : plan.item, plan.room); }

bool drop_is_harmless(int item)
{
    if (!carried(item))
        return false;
    const int target = drop_target(item);
    return target >= 0 && drop_cuts_nothing(item, target);
}

bool is_treasure(int item) { return item >= ITEM_CRYSTAL_BALL && item < ITEM_COUNT; }

int treasures_collected()
{
    int n = 0;
    for (int i = ITEM_CRYSTAL_BALL; i < ITEM_COUNT; ++i)
        n += treasure_collected(i);
    return n;
}

bool room_has_live_monster(int room)
{
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (game.monsters[i].room == room && game.monsters[i].state != MONSTER_DEAD)
            return true;
    return false;
}

bool item_has_role(int i)
{
    switch (i) {
    case ITEM_LAMP:        // the dark room
    case ITEM_KEY:         // its door
    case ITEM_NECKLACE:    // the trap, worn
    case ITEM_WINE_FLASK:  // wounds
        return true;
    case ITEM_SWORD: return any_live_monster();
    default: return !rooms_changed_by(i).empty();
    }
}

Plan next_plan(const PlanOptions& options)
{
    static WorldCopy real, world;
    save_world(real);
    Plan plan;

    if (carried(ITEM_NECKLACE) && !(game.worn & item_flag(ITEM_NECKLACE))) {
        plan.kind = ACT_WEAR;
        plan.item = ITEM_NECKLACE;
        plan.room = game.current_room;
        describe(plan);
        return plan;
    }
    if (game.health < options.heal_below && carried(ITEM_WINE_FLASK)) {
        plan.kind = ACT_USE;
        plan.item = ITEM_WINE_FLASK;
        plan.room = game.current_room;
        describe(plan);
        return plan;
    }

    // The planning world: monsters that can be fought are fought where they are met, so
    // the search walks as if they were not there.
    save_world(world);
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (!options.monsters_block || world.game.monsters[i].room != game.current_room)
            world.game.monsters[i].room = 0;

    const auto open = [&](ActionKind kind, int item, int room) {
        const int goal = tag_of(kind, item, room);
        return std::find(options.given_up.begin(), options.given_up.end(), goal) == options.given_up.end();
    };
    std::vector<int> takes, searches, deliveries;
    std::vector<std::pair<int, int>> uses;
    int32_t take_mask = 0;
    bool all_collected = treasures_collected() == ITEM_COUNT - ITEM_CRYSTAL_BALL;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (deliverable(i) && open(ACT_DROP, i, castle.places.start_room))
            deliveries.push_back(i);
        if (carried(i))
            for (int r : rooms_changed_by(i))
                if (open(ACT_USE, i, r))
                    uses.push_back({i, r});
        if (!wanted(i))
            continue;
        if (lies_visible(i)) {
            if (open(ACT_TAKE, i, game.items[i].room)) {
                takes.push_back(i);
                take_mask |= item_flag(i);
            }
        } else if (hidden_room(i) && open(ACT_SEARCH, -1, hidden_room(i))) {
            searches.push_back(hidden_room(i));
        }
    }
    const bool exit_open = open(ACT_EXIT, -1, castle.places.way_out_room);
    const bool room_left = game.carried_count < MAX_CARRIED;

    const auto goal_exit = [](int) {
        return game.current_room == castle.places.way_out_room ? tag_of(ACT_EXIT, -1, castle.places.way_out_room) : -1;
    };
    std::map<int, bool> harmless;  // by target tile
    const auto goal_drop = [&](int) {
        if (game.current_room != castle.places.start_room || deliveries.empty())
            return -1;
        const int i = deliveries.front();
        const int target = drop_target(i);
        if (target < 0)
            return -1;
        auto known = harmless.find(target);
        if (known == harmless.end())
            known = harmless.emplace(target, drop_cuts_nothing(i, target)).first;
        return known->second ? tag_of(ACT_DROP, i, castle.places.start_room) : -1;
    };
    const auto goal_any = [&](int) {
        const int r = game.current_room;
        for (const auto& u : uses)
            if (u.second == r)
                return tag_of(ACT_USE, u.first, r);
        if (room_left) {
            for (int i : takes)
                if (carried(i))
                    return tag_of(ACT_TAKE, i, r);
            for (int s : searches)
                if (s == r && player_on_search_spot())
                    return tag_of(ACT_SEARCH, -1, r);
        }
        return -1;
    };

    // What the goals look for, for the searches remembered when they find nothing: the way
    // out's goal reads only the room, the Sword's only what is carried, and the errands' their
    // lists (made from the game as it stands) besides.
    constexpr uint64_t MEMO_EXIT = 1, MEMO_SWORD = 2;
    uint64_t memo_any = 3;
    const auto mix = [&](int v) { memo_any = (memo_any ^ uint32_t(v + 1)) * 1099511628211ull; };
    for (const auto& u : uses) {
        mix(u.first);
        mix(u.second);
    }
    mix(-1);
    for (int i : takes)
        mix(i);
    mix(-1);
    for (int r : searches)
        mix(r);
    mix(room_left ? 1 : 0);
    memo_any |= 4;  // never one of the two above, never 0

    Route route;
    if (all_collected && exit_open)
        route = search(world, goal_exit, 0, false, false, MEMO_EXIT);
    if (route.tag < 0 && game.current_room == castle.places.start_room && !deliveries.empty())
        route = search(world, goal_drop, 0, false, true);
    if (route.tag < 0 && room_left && lies_visible(ITEM_SWORD) && wanted(ITEM_SWORD) &&
        open(ACT_TAKE, ITEM_SWORD, game.items[ITEM_SWORD].room))
        route = search(
            world, [](int) { return carried(ITEM_SWORD) ? tag_of(ACT_TAKE, ITEM_SWORD, game.current_room) : -1; },
            item_flag(ITEM_SWORD), true, false, MEMO_SWORD);
    if (route.tag < 0 && (room_left || !uses.empty())) {
        route = search(world, goal_any, room_left ? take_mask : 0, true, false, memo_any);
        if (route.tag < 0 && !carried(ITEM_SWORD))
            route = search(world, goal_any, room_left ? take_mask : 0, false, false, memo_any);
    }
    if (route.tag < 0 && !deliveries.empty())
        route = search(world, goal_drop, 0, false, false);
    if (route.tag < 0 && options.escape_when_stuck && !all_collected && exit_open)
        route = search(world, goal_exit, 0, false, false, MEMO_EXIT);
    load_world(real);

    if (route.tag >= 0)
        plan = make_plan(route);
    if (plan.kind == ACT_SEARCH)
        for (int i = 0; i < ITEM_COUNT; ++i)
            if (hidden_room(i) == plan.room && wanted(i))
                plan.item = i;
    describe(plan);
    return plan;
}
