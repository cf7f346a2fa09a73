// The search for fixes: every candidate is tried on a copy of the castle and walked again; the
// one that brings the most within reach names the fact, and is kept while the next is sought.
#include "castle_fixes.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

#include "castle/castle_checks.h"
#include "castle/castle_walks.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/monster_table.h"
#include "world/tiles.h"

namespace {

using castlec::Castle;

constexpr int MOST_FACTS = 6;
constexpr int MOST_WALLS = 3;           // walls one fix may take out
constexpr int WALL_FIXES_PER_ROOM = 4;  // places beyond walls tried in one room
const char* const SLOT_WORDS[4] = {"up", "down", "right", "left"};
constexpr int OPPOSITE[4] = {1, 0, 3, 2};

struct Reach {
    castlec::WalkResult walk;
    int missing = 0;
};

bool counts_room(const Castle& c, int n) { return c.room(n).defined && n != c.record.places.way_out_room; }

Reach reach_of(const Castle& c)
{
    castlec::Diagnostics ignored;
    Reach r;
    r.walk = castlec::walk_castle(c, castlec::WalkRules{}, ignored);
    for (int n = 1; n <= castlec::ROOMS; ++n)
        r.missing += counts_room(c, n) && !r.walk.reached[n] ? 1 : 0;
    for (const ItemRecord& item : c.record.items)
        r.missing += (r.walk.collected & item.flag) ? 0 : 1;
    r.missing += r.walk.escaped ? 0 : 1;
    return r;
}

bool seen(const Reach& r, int room, int row, int col)
{
    return r.walk.seen_tiles[((room - 1) * castlec::ROWS + row) * castlec::COLS + col];
}

bool still_compiles(const Castle& c)
{
    castlec::Diagnostics d;
    castlec::check_fixed_places(c, d);
    castlec::check_exits(c, d);
    return d.empty();
}

std::string where_of(const castlec::SourceLine& s) { return s.file + ":" + std::to_string(s.line); }

// The tile at position p along the edge of a slot.
char edge_tile(const castlec::CastleRoom& room, int slot, int p)
{
    switch (slot) {
    case EXIT_UP: return room.rows[0][p];
    case EXIT_DOWN: return room.rows[castlec::SHOWN_ROWS - 1][p];
    case EXIT_RIGHT: return room.rows[p][castlec::SHOWN_COLS - 1];
    default: return room.rows[p][0];
    }
}

// Whether room b has a doorway on the edge that would face room a: floor there, where an exit
// was (or should be). The walk with the exit added tells whether the knight gets through.
bool doorways_meet(const Castle& c, int slot, int b)
{
    const int along = slot == EXIT_UP || slot == EXIT_DOWN ? castlec::SHOWN_COLS : castlec::SHOWN_ROWS;
    for (int p = 0; p < along; ++p)
        if (tile_passes(edge_tile(c.room(b), OPPOSITE[slot], p)))
            return true;
    return false;
}

// A free floor tile of room n (no item, monster or the knight's start on it), for something
// moved there; with `reach`, one the knight stands on.
bool free_tile(const Castle& c, int n, const Reach* reach, int& row, int& col)
{
    const bool start_room = n == c.record.places.start_room;
    const BoxTiles knight = box_tiles(c.record.places.start_x, c.record.places.start_y);
    for (int r = 1; r < castlec::SHOWN_ROWS - 1; ++r)
        for (int k = 1; k < castlec::SHOWN_COLS - 1; ++k) {
            if (c.room(n).rows[r][k] != TILE_FLOOR || (reach && !seen(*reach, n, r, k)) ||
                (start_room && box_covers(knight, k, r)))
                continue;
            bool taken = false;
            for (const ItemRecord& it : c.record.items)
                taken = taken || (it.room == n && it.row - 1 == r && it.col - 1 == k);
            for (const MonsterRecord& m : c.record.monsters)
                taken = taken || (m.room == n && m.y == r && m.x == k);
            if (!taken) {
                row = r;
                col = k;
                return true;
            }
        }
    return false;
}

// The start moved to the gate's room, where the way out is (a castle's start as its maker
// usually has it): false when it is there already or has no free floor.
bool start_at_gate(const Castle& c, Castle& moved, std::string& text)
{
    const int gate = c.record.places.gate_room;
    int row = 0, col = 0;
    if (gate == c.record.places.start_room || gate < 1 || gate > castlec::ROOMS ||
        !free_tile(c, gate, nullptr, row, col))
        return false;
    moved = c;
    moved.record.places.start_room = gate;
    moved.record.places.start_x = col * TILE;
    moved.record.places.start_y = row * TILE;
    text = "move the start (" + where_of(c.part_lines[castlec::PART_START]) + ") to room " + std::to_string(gate) +
           " " + std::to_string(col * TILE) + " " + std::to_string(row * TILE);
    return true;
}

struct Candidate {
    std::string text;
    Castle fixed;
    int item = -1;  // the item moved, if that is the fix
    int room = 0;   // the room an exit added leads to, or whose walls are taken out
    bool walls = false;
};

class FixSearch {
public:
    FixSearch(const Castle& c, const Reach& now) : c_(c), now_(now) {}

    // Tries every candidate; true with the best in `best` when one brings anything within reach.
    bool run()
    {
        exits();
        walls();
        items();
        start();
        return best_gain_ > 0;
    }

    Candidate best;
    Reach best_reach;
    int best_gain_ = 0;

private:
    void consider(Candidate& k)
    {
        if (!still_compiles(k.fixed))
            return;
        Reach r = reach_of(k.fixed);
        const int gain = now_.missing - r.missing;
        if (gain > best_gain_) {
            best_gain_ = gain;
            best = k;
            best_reach = r;
        }
    }

    void exits()
    {
        for (int a = 1; a <= castlec::ROOMS; ++a) {
            if (!c_.room(a).defined || !now_.walk.reached[a] || a == c_.record.places.way_out_room)
                continue;
            for (int b = 1; b <= castlec::ROOMS; ++b) {
                if (!counts_room(c_, b) || now_.walk.reached[b])
                    continue;
                for (int slot = EXIT_UP; slot <= EXIT_LEFT; ++slot) {
                    if (c_.room(a).exits[slot] != 0 || c_.room(b).exits[OPPOSITE[slot]] != 0 ||
                        !doorways_meet(c_, slot, b))
                        continue;
                    Candidate k{"", c_, -1};
                    k.room = b;
                    k.fixed.room(a).exits[slot] = b;
                    k.fixed.room(b).exits[OPPOSITE[slot]] = a;
                    k.text = "add the " + std::string(SLOT_WORDS[slot]) + " exit to room " + std::to_string(b) +
                             " in room " + std::to_string(a) + " (" + where_of(c_.room(a).exits_line) + ") and the " +
                             SLOT_WORDS[OPPOSITE[slot]] + " exit to room " + std::to_string(a) + " in room " +
                             std::to_string(b) + " (" + where_of(c_.room(b).exits_line) + ")";
                    consider(k);
                }
            }
        }
    }

    // Places of a reached room that floor joins but walls keep from the knight: the fewest
    // walls between (a search from every tile he stands on, a wall costing one).
    void walls()
    {
        constexpr int R = castlec::SHOWN_ROWS, C = castlec::SHOWN_COLS;
        for (int n = 1; n <= castlec::ROOMS; ++n) {
            if (!counts_room(c_, n) || !now_.walk.reached[n])
                continue;
            const castlec::CastleRoom& room = c_.room(n);
            std::vector<int> cost(R * C, 1 << 20), from(R * C, -1);
            std::deque<int> queue;
            for (int i = 0; i < R * C; ++i)
                if (seen(now_, n, i / C, i % C)) {
                    cost[i] = 0;
                    queue.push_back(i);
                }
            while (!queue.empty()) {
                const int i = queue.front();
                queue.pop_front();
                const int r = i / C, col = i % C;
                const int next[4] = {r > 0 ? i - C : -1, r + 1 < R ? i + C : -1, col + 1 < C ? i + 1 : -1,
                                     col > 0 ? i - 1 : -1};
                for (int j : next) {
                    if (j < 0)
                        continue;
                    const char t = room.rows[j / C][j % C];
                    const bool wall = !tile_passes(t);
                    if (wall && (t == TILE_STAIR_M || t == TILE_STAIR_N))
                        continue;
                    const int d = cost[i] + (wall ? 1 : 0);
                    if (d >= cost[j] || d > MOST_WALLS)
                        continue;
                    cost[j] = d;
                    from[j] = i;
                    if (wall)
                        queue.push_back(j);
                    else
                        queue.push_front(j);
                }
            }
            std::vector<bool> covered(R * C, false);
            int tried = 0;
            for (int want = 1; want <= MOST_WALLS && tried < WALL_FIXES_PER_ROOM; ++want)
                for (int i = 0; i < R * C && tried < WALL_FIXES_PER_ROOM; ++i) {
                    if (cost[i] != want || covered[i] || !tile_passes(room.rows[i / C][i % C]))
                        continue;
                    cover(room, covered, i);
                    Candidate k{"", c_, -1};
                    k.room = n;
                    k.walls = true;
                    std::string at;
                    for (int j = i; j >= 0 && cost[j] > 0; j = from[j])
                        if (!tile_passes(room.rows[j / C][j % C])) {
                            k.fixed.room(n).rows[j / C][j % C] = TILE_FLOOR;
                            at += std::string(at.empty() ? "" : ", ") + "row " + std::to_string(j / C) + " column " +
                                  std::to_string(j % C) + " (" + where_of(room.row_lines[j / C]) + ")";
                        }
                    k.text = "take out the wall of room " + std::to_string(n) + " at " + at;
                    ++tried;
                    consider(k);
                }
        }
    }

    void cover(const castlec::CastleRoom& room, std::vector<bool>& covered, int i)
    {
        constexpr int R = castlec::SHOWN_ROWS, C = castlec::SHOWN_COLS;
        std::deque<int> q{i};
        covered[i] = true;
        while (!q.empty()) {
            const int k = q.front();
            q.pop_front();
            const int r = k / C, col = k % C;
            const int next[4] = {r > 0 ? k - C : -1, r + 1 < R ? k + C : -1, col + 1 < C ? k + 1 : -1,
                                 col > 0 ? k - 1 : -1};
            for (int j : next)
                if (j >= 0 && !covered[j] && tile_passes(room.rows[j / C][j % C])) {
                    covered[j] = true;
                    q.push_back(j);
                }
        }
    }

    // A free floor tile of the start room that the knight stands on.
    bool free_start_tile(int& row, int& col) const
    {
        return free_tile(c_, c_.record.places.start_room, &now_, row, col);
    }

    void start()
    {
        Candidate k{"", c_, -1};
        if (start_at_gate(c_, k.fixed, k.text))
            consider(k);
    }

    void items()
    {
        int row = 0, col = 0;
        if (!free_start_tile(row, col))
            return;
        for (int i = 0; i < ITEM_COUNT; ++i) {
            if (now_.walk.collected & item_flag(i))
                continue;
            Candidate k{"", c_, i};
            ItemRecord& it = k.fixed.record.items[i];
            it.room = c_.record.places.start_room;
            it.row = row + 1;
            it.col = col + 1;
            k.text = std::string("move the ") + it.name + " (" + where_of(c_.item_lines[i]) + ") to room " +
                     std::to_string(it.room) + " row " + std::to_string(it.row) + " col " + std::to_string(it.col);
            consider(k);
        }
    }

    const Castle& c_;
    const Reach& now_;
};

// What the fix brought within reach, named as its cause: the item moved; the room an added
// exit leads to; for walls taken out, an item of that room (one that opens a way first), else
// the lowest room reached; with no fix, the first thing out of reach.
void name_item(const Castle& c, int i, BlockingFact& f)
{
    f.where = c.item_lines[i];
    f.what = std::string("the ") + c.record.items[i].name + " can never be reached";
}

void name_room(const Castle& c, int n, BlockingFact& f)
{
    f.where = c.room(n).header;
    f.what = "room " + std::to_string(n) + " cannot be reached from room " +
             std::to_string(c.record.places.start_room) + ", even with every item";
}

void name_fact(const Castle& c, const Reach& before, const Reach& after, const Candidate* fix, BlockingFact& f)
{
    const auto newly = [&](int i) {
        return !(before.walk.collected & item_flag(i)) && (after.walk.collected & item_flag(i));
    };
    if (fix && fix->item >= 0)
        return name_item(c, fix->item, f);
    if (fix && !fix->walls && fix->room > 0)
        return name_room(c, fix->room, f);
    if (fix && fix->walls) {
        for (int i : {ITEM_SCEPTER, ITEM_KEY, ITEM_LAMP, ITEM_MAGIC_WAND, ITEM_HOLY_CROSS, ITEM_HARP, ITEM_NECKLACE})
            if (newly(i) && c.record.items[i].room == fix->room)
                return name_item(c, i, f);
        for (int i = 0; i < ITEM_COUNT; ++i)
            if (newly(i) && c.record.items[i].room == fix->room)
                return name_item(c, i, f);
    }
    for (int n = 1; n <= castlec::ROOMS; ++n)
        if (counts_room(c, n) && !before.walk.reached[n] && (!fix || after.walk.reached[n]))
            return name_room(c, n, f);
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (!(before.walk.collected & item_flag(i)) && (!fix || newly(i)))
            return name_item(c, i, f);
    f.where = c.room(c.record.places.gate_room).header;
    f.what = "the knight can never leave the castle through room " + std::to_string(c.record.places.way_out_room);
}

}  // namespace

std::vector<BlockingFact> blocking_facts(const Castle& c, bool won, Castle& fixed, const std::string& play_note,
                                         const std::vector<int>& unharmed)
{
    std::vector<BlockingFact> facts;
    const int stuck_room = game.current_room;
    static Castle current;
    current = c;
    for (int round = 0; round < MOST_FACTS; ++round) {
        const Reach now = reach_of(current);
        if (now.missing == 0)
            break;
        FixSearch search(current, now);
        BlockingFact f;
        if (!search.run()) {
            name_fact(current, now, now, nullptr, f);
            f.blocks = now.missing;
            facts.push_back(f);
            break;
        }
        name_fact(current, now, search.best_reach, &search.best, f);
        f.blocks = search.best_gain_;
        f.fix = search.best.text;
        f.fix_checked = true;
        f.checked_by = "the castle walked again with it";
        facts.push_back(f);
        current = search.best.fixed;
    }
    fixed = current;
    if (!facts.empty() || won)
        return facts;

    // Everything is within the walk's reach, yet the player program did not escape: the
    // monsters the walk leaves out. The Sword by the start is tried by playing again.
    BlockingFact f;
    const int room = stuck_room >= 1 && stuck_room <= castlec::ROOMS ? stuck_room : c.record.places.start_room;
    f.where = c.room(room).header;
    // The note is "  PASS  what": the pass left out.
    const std::size_t text = play_note.find_first_not_of(' ', play_note.find_first_not_of(" 0123456789"));
    f.what = "the knight finds no way on from room " + std::to_string(room) + " (the player program: " +
             (text == std::string::npos ? std::string("it stopped") : play_note.substr(text)) + ")";
    // One at a time, each played through again, until one wins: the start at the gate's room;
    // the Sword by the start; each monster of that room (the one fought first) moved to a free
    // floor tile of a room where none stands (two met at once are what a knight most often
    // loses to); the Wine Flask by the start, to heal him in his fights; the monster he lost to
    // made to strike for 1; each moved to the floor tile of its room farthest from where it
    // stood (out of the way it barred). Where the player program gave a goal up because its
    // way stayed barred in that room, or met a monster its blows did not harm, the monsters are
    // moved first: neither the start nor the Sword gets a knight past a monster his blows do
    // not harm, and each play costs the bound.
    const auto played = [&](const Castle& candidate, const std::string& text) {
        if (!f.fix.empty() || !still_compiles(candidate))
            return;
        ProofOptions quick;
        quick.fixes = false;
        current = candidate;
        const Proof again = prove_castle(current, quick);
        if (again.winnable) {
            fixed = current;
            f.played_verdict = verdict_line(again);
            f.fix = text;
            f.fix_checked = true;
            f.checked_by = "the castle played through again with it";
        }
    };
    const auto beside_start = [&](int item, Castle& moved) {
        moved = c;
        ItemRecord& it = moved.record.items[item];
        if (it.room == c.record.places.start_room)
            return false;
        it.room = c.record.places.start_room;
        const BoxTiles knight = box_tiles(c.record.places.start_x, c.record.places.start_y);
        it.row = knight.first_row + 1;
        it.col = knight.first_col + 1;
        // Beside the knight: the first free floor tile of his row right of him.
        for (int k = knight.last_col + 1; k < castlec::SHOWN_COLS - 1; ++k) {
            bool taken = c.room(it.room).rows[knight.first_row][k] != TILE_FLOOR;
            for (const ItemRecord& other : c.record.items)
                taken = taken || (other.room == it.room && other.row - 1 == knight.first_row && other.col - 1 == k);
            if (!taken) {
                it.col = k + 1;
                break;
            }
        }
        return true;
    };
    const auto item_text = [&](int item, const Castle& moved) {
        const ItemRecord& it = moved.record.items[item];
        return std::string("move the ") + it.name + " (" + where_of(c.item_lines[item]) + ") to room " +
               std::to_string(it.room) + " row " + std::to_string(it.row) + " col " + std::to_string(it.col);
    };
    const auto monster_name = [&](int m) {
        const MonsterRecord& mon = c.record.monsters[m];
        return std::string(mon.adjective) + (mon.adjective[0] ? " " : "") + mon.name;
    };
    const auto fought = [&](const MonsterRecord& mon) {
        return play_note.find(std::string("fight the ") + mon.adjective + " " + mon.name) != std::string::npos;
    };
    static Castle candidate;
    const auto try_start_and_sword = [&]() {
        std::string text;
        if (start_at_gate(c, candidate, text))
            played(candidate, text);
        if (beside_start(ITEM_SWORD, candidate))
            played(candidate, item_text(ITEM_SWORD, candidate));
    };
    const bool barred =
        play_note.find(" is barred in room " + std::to_string(room)) != std::string::npos || !unharmed.empty();
    if (!barred)
        try_start_and_sword();

    // The monsters in the way: those the knight's blows did not harm (wherever they stood:
    // they wear him down and bar his ways), the one fought last, then the others of that room.
    std::vector<int> in_way;
    const auto harmless = [&](int m) { return std::find(unharmed.begin(), unharmed.end(), m) != unharmed.end(); };
    for (int m : unharmed)
        if (m >= 0 && m < MOVING_MONSTERS && std::find(in_way.begin(), in_way.end(), m) == in_way.end())
            in_way.push_back(m);
    for (int pass = 0; pass < 2; ++pass)
        for (int m = 0; m < MOVING_MONSTERS; ++m) {
            const MonsterRecord& mon = c.record.monsters[m];
            if (!harmless(m) && ((pass == 0 && fought(mon)) || (pass == 1 && mon.room == room && !fought(mon))))
                in_way.push_back(m);
        }
    const Reach reach = reach_of(c);
    const auto monster_free = [&](int n) {
        if (!counts_room(c, n) || !reach.walk.reached[n] || n == room || n == c.record.places.start_room ||
            n == c.record.places.gate_room || n == c.record.places.dark_room || n == c.record.places.trap_room)
            return false;
        for (const MonsterRecord& mon : c.record.monsters)
            if (mon.room == n)
                return false;
        return true;
    };
    for (int m : in_way) {
        // The Sword's room first (the knight comes for the Sword first, at full health), else
        // the first room without a monster.
        int to = 0;
        const int sword_room = c.record.items[ITEM_SWORD].room;
        if (sword_room >= 1 && sword_room <= castlec::ROOMS && monster_free(sword_room))
            to = sword_room;
        for (int n = 1; n <= castlec::ROOMS && to == 0; ++n)
            if (monster_free(n))
                to = n;
        int row = 0, col = 0;
        if (to == 0 || !free_tile(c, to, &reach, row, col))
            continue;
        candidate = c;
        candidate.record.monsters[m].room = to;
        candidate.record.monsters[m].x = col;
        candidate.record.monsters[m].y = row;
        played(candidate, "move the " + monster_name(m) + " (" + where_of(c.monster_lines[m]) + ") to room " +
                              std::to_string(to) + " x " + std::to_string(col) + " y " + std::to_string(row));
    }
    if (barred)
        try_start_and_sword();
    if (beside_start(ITEM_WINE_FLASK, candidate))
        played(candidate, item_text(ITEM_WINE_FLASK, candidate));
    for (int m : in_way) {
        const MonsterRecord& mon = c.record.monsters[m];
        // The one the knight lost his fight to: its strikes made the weakest there are.
        if (fought(mon) && mon.damage > 1) {
            candidate = c;
            candidate.record.monsters[m].damage = 1;
            played(candidate, "give the " + monster_name(m) + " (" + where_of(c.monster_lines[m]) + ") damage 1");
        }
        if (mon.room != room)
            continue;
        int best_row = -1, best_col = -1, far = -1;
        for (int r = 1; r < castlec::SHOWN_ROWS - 1; ++r)
            for (int k = 1; k < castlec::SHOWN_COLS - 1; ++k) {
                bool taken = c.room(room).rows[r][k] != TILE_FLOOR;
                for (const ItemRecord& it : c.record.items)
                    taken = taken || (it.room == room && it.row - 1 == r && it.col - 1 == k);
                const int d = std::abs(r - mon.y) + std::abs(k - mon.x);
                if (!taken && d > far) {
                    far = d;
                    best_row = r;
                    best_col = k;
                }
            }
        if (best_row < 0)
            continue;
        candidate = c;
        candidate.record.monsters[m].y = best_row;
        candidate.record.monsters[m].x = best_col;
        played(candidate, "move the " + monster_name(m) + " (" + where_of(c.monster_lines[m]) + ") to x " +
                              std::to_string(best_col) + " y " + std::to_string(best_row) + " of room " +
                              std::to_string(room));
    }
    facts.push_back(f);
    return facts;
}
