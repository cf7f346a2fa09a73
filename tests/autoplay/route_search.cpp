// The breadth-first route search.
#include "autoplay/route_search.h"

#include <allegro.h>

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int ARROWS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};

struct Node {
    Place at;
    int parent;
    int arrow;
    bool final;  // the way out: nothing goes on from there
};

// Packs y from bit 0, x from bit 20 and the room from bit 40. The 4096 keeps small negative
// coordinates from spilling into the higher fields: x = -8 becomes 4088. The facing is left out,
// so places differing only in it count as one.
uint64_t key_of(const Place& p)
{
    return (uint64_t(uint32_t(p.room)) << 40) | (uint64_t(uint32_t(p.x + 4096)) << 20) | uint64_t(uint32_t(p.y + 4096));
}

Route unwind(const std::vector<Node>& nodes, int last, int tag)
{
    Route r;
    r.tag = tag;
    // Stops at the start, whose parent is -1, so expected[i] is the place reached by arrows[i].
    for (int n = last; nodes[n].parent >= 0; n = nodes[n].parent) {
        r.arrows.push_back(nodes[n].arrow);
        r.expected.push_back(nodes[n].at);
    }
    std::reverse(r.arrows.begin(), r.arrows.end());
    std::reverse(r.expected.begin(), r.expected.end());
    return r;
}

}  // namespace

Route find_route(const WorldCopy& base, const RouteQuery& query)
{
    StepSim sim(base);
    std::vector<Node> nodes;
    std::unordered_map<uint64_t, int> seen;
    seen.reserve(1 << 16);

    const Place start = {base.game.current_room, base.game.player_x, base.game.player_y, base.game.player_dir};
    sim.place(start);
    const int start_tag = query.goal(0);
    if (start_tag >= 0) {
        Route r;
        r.tag = start_tag;
        r.places = 1;
        return r;
    }
    nodes.push_back({start, -1, 0, false});
    seen.emplace(key_of(start), 0);
    std::vector<int> exits;

    // nodes is both queue and tree: places are expanded in the order found, so the first goal met
    // takes the fewest steps.
    for (size_t head = 0; head < nodes.size(); ++head) {
        // Tested once per expanded place, so the count can end up to three above max_places.
        if (static_cast<int>(nodes.size()) >= query.max_places)
            break;
        if (nodes[head].final)
            continue;
        const Place from = nodes[head].at;
        for (int arrow : ARROWS) {
            sim.place(from);
            const int32_t carried_before = game.carried;
            sim.step(arrow);
            const Place to = place_now();
            if (game_over)
                continue;
            // Only newly gained items matter: carried going from 1 to 5 gains bit 4, and the step
            // is dropped unless may_take holds it.
            if ((game.carried & ~carried_before) & ~query.may_take)
                continue;
            if (to.room != from.room) {
                if (!query.leave_room) {
                    if (std::find(exits.begin(), exits.end(), to.room) == exits.end())
                        exits.push_back(to.room);
                    continue;
                }
                if (to.room >= 1 && to.room <= ROOM_COUNT && query.shunned[to.room])
                    continue;
            }
            if (seen.count(key_of(to)))
                continue;
            const int tag = query.goal(arrow);
            // The size before push_back is the new node's index, so this must come first.
            seen.emplace(key_of(to), static_cast<int>(nodes.size()));
            nodes.push_back({to, static_cast<int>(head), arrow, sim.ended()});
            if (tag >= 0) {
                Route r = unwind(nodes, static_cast<int>(nodes.size()) - 1, tag);
                r.places = static_cast<int>(nodes.size());
                return r;
            }
        }
    }
    // Also reached when max_places cuts the search short, so an empty route does not prove that
    // none exists.
    Route none;
    none.places = static_cast<int>(nodes.size());
    none.exits_seen = exits;
    if (query.keep_visited)
        for (const Node& n : nodes)
            none.visited.push_back(n.at);
    return none;
}
