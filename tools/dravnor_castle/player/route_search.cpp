// The breadth-first route search.
#include "player/route_search.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "state/monster_table.h"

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
// open-addressed table that doubles as it fills: for places outside the rooms' pixels.
class KeySet {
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

    int bits_ = 6;
    std::vector<uint64_t> slots_ = std::vector<uint64_t>(size_t(1) << 6, 0);
    size_t used_ = 0;
};

// The places already reached: a bit a pixel of each room (the neighbours of a place are
// near it in memory, where a hashed table's were anywhere in megabytes), kept from search
// to search and cleared word by word. A search may run within another's goal (a drop's
// check), so each depth of searches has its own bits.
class PlaceSet {
public:
    PlaceSet() : bits_(pool_at(depth_++)) {}
    ~PlaceSet()
    {
        for (uint32_t w : bits_.dirty)
            bits_.rooms[w >> WORD_BITS][w & ((1u << WORD_BITS) - 1)] = 0;
        bits_.dirty.clear();
        --depth_;
    }
    PlaceSet(const PlaceSet&) = delete;
    PlaceSet& operator=(const PlaceSet&) = delete;

    // True when the place was not in the set yet.
    bool insert(const Place& p)
    {
        const int x = p.x + MARGIN, y = p.y + MARGIN;
        if (p.room < 1 || p.room > ROOM_COUNT || x < 0 || x >= SPAN || y < 0 || y >= SPAN)
            return others_.insert(key_of(p));
        std::vector<uint64_t>& room = bits_.rooms[p.room];
        if (room.empty())
            room.assign(size_t(1) << WORD_BITS, 0);
        const uint32_t bit = uint32_t(y) * SPAN + uint32_t(x);
        uint64_t& word = room[bit >> 6];
        const uint64_t mask = uint64_t(1) << (bit & 63);
        if (word & mask)
            return false;
        if (word == 0)
            bits_.dirty.push_back(uint32_t(p.room) << WORD_BITS | (bit >> 6));
        word |= mask;
        return true;
    }

private:
    static constexpr int MARGIN = 128, SPAN = 1024;  // pixels -128..895 across and down
    static constexpr int WORD_BITS = 14;             // SPAN * SPAN / 64 words a room
    struct Bits {
        std::vector<std::vector<uint64_t>> rooms = std::vector<std::vector<uint64_t>>(ROOM_COUNT + 1);
        std::vector<uint32_t> dirty;  // the words not 0, room and index
    };
    static Bits& pool_at(int depth)
    {
        static std::deque<Bits> pools;
        while (static_cast<int>(pools.size()) <= depth)
            pools.emplace_back();
        return pools[size_t(depth)];
    }
    static int depth_;

    Bits& bits_;
    KeySet others_;
};

int PlaceSet::depth_ = 0;

// The world a search runs in, as far as a step can tell: the whole game state but where the
// knight stands and faces, the messages, what only the score and the end box read (health,
// rooms visited: no step's rule looks at them), the moving monsters that stand in no room
// (the planning world puts them out of the way; a step only meets the monsters of its room),
// where the monsters of a room face and their frame (only the picture reads them), and a dead
// monster's hit points.
uint64_t world_print(const WorldCopy& w)
{
    static GameState g;
    std::memcpy(&g, &w.game, sizeof g);
    g.current_room = g.player_x = g.player_y = g.player_dir = g.player_frame = 0;
    g.health = g.rooms_visited = 0;
    for (Room& r : g.rooms)
        r.visited = 0;
    std::memset(g.message_line1, 0, sizeof g.message_line1);
    std::memset(g.message_line2, 0, sizeof g.message_line2);
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (g.monsters[i].room < 1)
            std::memset(&g.monsters[i], 0, sizeof g.monsters[i]);
    for (MonsterRecord& m : g.monsters) {
        m.dir = m.frame = 0;
        if (m.state == MONSTER_DEAD)
            m.hit_points = 0;  // a blow at a dead monster takes them off still, to no end
    }
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&g);
    for (size_t i = 0; i < sizeof g; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
    for (int32_t v : {w.stair_touch, int32_t(w.game_over), int32_t(w.player_drowned)})
        h = (h ^ uint32_t(v)) * 1099511628211ull;
    return h;
}

uint64_t query_print(const RouteQuery& q, uint64_t world)
{
    uint64_t h = world ^ (q.memo_key * 0x9E3779B97F4A7C15ull);
    h = (h ^ uint32_t(q.may_take)) * 1099511628211ull;
    h = (h ^ uint32_t(q.max_places)) * 1099511628211ull;
    for (size_t r = 0; r < q.shunned.size(); ++r)
        h = (h ^ (q.shunned[r] ? r + 1 : 0)) * 1099511628211ull;
    return h;
}

// Searches that found nothing in the whole of their reach: the places reached, sorted. Every
// place reached from one of them is one of them, and no step between them met the goal.
// A monster in a room does not keep a search from being remembered: a step runs into it as
// into a wall (a step moves no monster), and the blow it strikes draws from the random source
// but changes only the monster, which the next step puts back; where the knight gets to and
// what he carries come of the tiles, the items and where the monsters stand, all in the print.
struct FruitlessSearch {
    uint64_t print;
    std::vector<uint64_t> places;
};
constexpr size_t FRUITLESS_KEPT = 6;
std::vector<FruitlessSearch> fruitless;

// Searches that found their goal, by print and start: the same search from the same place in
// the same world finds the same route (a breadth-first search runs its steps in one order).
// The player program plans again from where a walk was stopped (a monster stepped into the
// way); where the monster stands again as it stood, the search is the one made before.
struct FoundRoute {
    uint64_t print;
    uint64_t start;
    Route route;
};
constexpr size_t FOUND_KEPT = 12;
std::vector<FoundRoute> found;

const Route* known_route(uint64_t print, uint64_t start)
{
    for (const FoundRoute& f : found)
        if (f.print == print && f.start == start)
            return &f.route;
    return nullptr;
}

bool known_fruitless(uint64_t print, uint64_t start)
{
    for (const FruitlessSearch& f : fruitless)
        if (f.print == print && std::binary_search(f.places.begin(), f.places.end(), start))
            return true;
    return false;
}

long search_limit = 0;
long places_searched = 0;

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

void forget_searches()
{
    fruitless.clear();
    found.clear();
}

void reset_search_count() { places_searched = 0; }

void set_search_limit(long places) { search_limit = places; }

long searched_places() { return places_searched; }

bool search_limit_reached() { return search_limit > 0 && places_searched >= search_limit; }

Route find_route(const WorldCopy& base, const RouteQuery& query)
{
    const Place start = {base.game.current_room, base.game.player_x, base.game.player_y, base.game.player_dir};
    const bool memo = query.memo_key != 0 && query.leave_room && !query.keep_visited;
    const uint64_t print = memo ? query_print(query, world_print(base)) : 0;
    if (memo && known_fruitless(print, key_of(start)))
        return Route();
    int most = query.max_places;
    if (search_limit > 0)
        most = static_cast<int>(std::min<long>(most, std::max<long>(1, search_limit - places_searched)));
    // A route found before, unless the search would now stop short of it at its bound.
    if (memo)
        if (const Route* known = known_route(print, key_of(start)))
            if (known->places < most)
                return *known;

    StepSim sim(base);
    std::vector<Node> nodes;
    PlaceSet seen;
    struct Count {
        const std::vector<Node>& nodes;
        ~Count() { places_searched += static_cast<long>(nodes.size()); }
    } count{nodes};

    sim.place(start);
    const int start_tag = query.goal(0);
    if (start_tag >= 0) {
        Route r;
        r.tag = start_tag;
        r.places = 1;
        return r;
    }
    nodes.push_back({start, -1, 0, false});
    seen.insert(start);
    std::vector<int> exits;
    bool whole_reach = true;  // every place reached and every step between them looked at
    bool goal_met_again = false;

    for (size_t head = 0; head < nodes.size(); ++head) {
        if (static_cast<int>(nodes.size()) >= most) {
            whole_reach = false;
            break;
        }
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
            if (!seen.insert(to)) {
                // A place met again: for a search remembered, the goal must fail there too.
                if (memo && !goal_met_again)
                    goal_met_again = query.goal(arrow) >= 0;
                continue;
            }
            const int tag = query.goal(arrow);
            nodes.push_back({to, static_cast<int>(head), arrow, sim.ended()});
            if (tag >= 0) {
                Route r = unwind(nodes, static_cast<int>(nodes.size()) - 1, tag);
                r.places = static_cast<int>(nodes.size());
                if (memo) {
                    if (found.size() >= FOUND_KEPT)
                        found.erase(found.begin());
                    found.push_back({print, key_of(start), r});
                }
                return r;
            }
        }
    }
    if (memo && whole_reach && !goal_met_again) {
        if (fruitless.size() >= FRUITLESS_KEPT)
            fruitless.erase(fruitless.begin());
        FruitlessSearch f{print, {}};
        f.places.reserve(nodes.size());
        for (const Node& n : nodes)
            f.places.push_back(key_of(n.at));
        std::sort(f.places.begin(), f.places.end());
        fruitless.push_back(std::move(f));
    }
    Route none;
    none.places = static_cast<int>(nodes.size());
    none.exits_seen = exits;
    if (query.keep_visited)
        for (const Node& n : nodes)
            none.visited.push_back(n.at);
    return none;
}
