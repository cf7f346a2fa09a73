// The breadth-first route search.
#include "player/route_search.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int ARROWS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};

struct Node {
    Place at;
    int parent;
    int arrow;
    bool final;  // the way out: nothing goes on from there
};

uint64_t key_of(const Place& p)
{
    return (uint64_t(uint32_t(p.room)) << 40) | (uint64_t(uint32_t(p.x + 4096)) << 20) | uint64_t(uint32_t(p.y + 4096));
}

// The places already reached, as their packed keys (never 0: y + 4096 is above 0), in an
// open-addressed table that doubles as it fills. A search reaches a few thousand places and
// runs many times a game, so the table starts small and stays in the cache.
class PlaceSet {
public:
    // True when the key was not in the set yet.
    bool insert(uint64_t key)
    {
        if (2 * (used_ + 1) > slots_.size())
            grow();
        for (size_t i = slot_of(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == key)
                return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++used_;
                return true;
            }
        }
    }

private:
    size_t slot_of(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> (64 - bits_); }
    void grow()
    {
        std::vector<uint64_t> old(size_t(1) << ++bits_, 0);
        old.swap(slots_);
        used_ = 0;
        for (uint64_t key : old)
            if (key != 0)
                insert(key);
    }

    int bits_ = 10;
    std::vector<uint64_t> slots_ = std::vector<uint64_t>(size_t(1) << 10, 0);
    size_t used_ = 0;
};

Route unwind(const std::vector<Node>& nodes, int last, int tag)
{
    Route r;
    r.tag = tag;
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
    PlaceSet seen;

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
    seen.insert(key_of(start));
    std::vector<int> exits;

    for (size_t head = 0; head < nodes.size(); ++head) {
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
            if (!seen.insert(key_of(to)))
                continue;
            const int tag = query.goal(arrow);
            nodes.push_back({to, static_cast<int>(head), arrow, sim.ended()});
            if (tag >= 0) {
                Route r = unwind(nodes, static_cast<int>(nodes.size()) - 1, tag);
                r.places = static_cast<int>(nodes.size());
                return r;
            }
        }
    }
    Route none;
    none.places = static_cast<int>(nodes.size());
    none.exits_seen = exits;
    if (query.keep_visited)
        for (const Node& n : nodes)
            none.visited.push_back(n.at);
    return none;
}
