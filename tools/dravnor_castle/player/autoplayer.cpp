// The player program's loop: plan, walk pass by pass, act, and plan again whenever the game
// does not go as the search foresaw (a monster in the way, a door that opened).
#include "player/autoplayer.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "state/monster_table.h"
#include "actors/player_move.h"
#include "player/key_feed.h"
#include "player/planner.h"
#include "player/route_search.h"
#include "player/seeded_random.h"
#include "devices/clock.h"
#include "devices/data_files.h"
#include "devices/recording.h"
#include "devices/random.h"
#include "display/boxes.h"
#include "shell/castle_choice.h"
#include "shell/end_of_game.h"
#include "state/item_table.h"
#include "persist/high_score.h"
#include "persist/score.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/new_game.h"

namespace {

constexpr int FIGHT_GIVE_UP = 24;    // passes without getting closer before a fight is left alone
constexpr int FIGHT_LONGEST = 400;   // passes of one fight at most
constexpr int FIGHT_UNHARMED = 120;  // passes against a monster whose hit points never fall
constexpr int HEAL_BELOW = 110;      // health below which the Wine Flask is drunk
constexpr int GOAL_GIVE_UP = 24;     // walks to one goal stopped, with nothing new between, before it is given up
constexpr int END_BOX_POLLS = 2;     // polls the end box stays open before ENTER

// The draws of the rules played on copies of the game while planning: the game's own
// generator cannot be put back, so a recorded game must not draw from it then.
int planning_draw()
{
    static uint32_t s = 0x2545f491u;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<int>(s >> 1);
}

// The recording up to the poll before its last ENTER pressed.
void cut_before_last_enter(Recording& rec)
{
    for (auto k = rec.keys.rbegin(); k != rec.keys.rend(); ++k)
        if (k->key == KEY_ENTER && k->down) {
            rec.polls = k->poll - 1;
            break;
        }
    while (!rec.keys.empty() && rec.keys.back().poll > rec.polls)
        rec.keys.pop_back();
    while (!rec.chars.empty() && rec.chars.back().poll > rec.polls)
        rec.chars.pop_back();
}

struct Player {
    const AutoplayOptions& options;
    AutoplayResult& result;
    bool own_random = false;  // the game's own generator is in use and must not be drawn from while planning
    bool over = false;
    bool over_idle = false;  // max_idle_passes reached
    int given_up = -1;       // a monster that could not be reached in this room
    int given_up_room = 0;
    bool given_up_unharmed = false;  // it stood against him and took no harm
    uint64_t progress = 0;           // what was carried, visited, collected and killed at the last change
    int idle_passes = 0;             // passes since it changed

    void note(const std::string& line)
    {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%6d  ", result.passes);
        result.log.push_back(prefix + line);
        if (options.verbose)
            std::printf("%s%s\n", prefix, line.c_str());
    }

    // One pass of the main loop with these keys held, then the key sets for its polls.
    void pass(const std::vector<int>& keys, const std::vector<std::vector<int>>& polls = {})
    {
        feed_hold(keys);
        feed_then(polls);
        monster_tick = 1;  // the game's timer ticks more than once between two passes
        over = run_pass() || over;
        ++result.passes;
        if (options.after_pass)
            options.after_pass();
        uint64_t now = uint64_t(uint32_t(game.carried)) | uint64_t(game.rooms_visited) << 32 |
                       uint64_t(treasures_collected()) << 48;
        for (const MonsterRecord& m : game.monsters)
            now += m.state == MONSTER_DEAD ? uint64_t(1) << 56 : 0;
        idle_passes = now == progress ? idle_passes + 1 : 0;
        progress = now;
        if (options.max_idle_passes > 0 && idle_passes >= options.max_idle_passes)
            over_idle = true;
        feed_hold({});
        if (feed_starved())
            note("a wait was left without keys");
    }

    int fighting_monster() const
    {
        if (!(game.carried & item_flag(ITEM_SWORD)))
            return -1;
        for (int i = 0; i < MOVING_MONSTERS; ++i)
            if (game.monsters[i].room == game.current_room && game.monsters[i].state == MONSTER_ACTIVE)
                return i;
        return -1;
    }

    // Standing against the monster: each step at it is a blow.
    bool close_to(const MonsterRecord& mon) const
    {
        return std::abs(mon.x - game.player_x) < TILE + STEP && std::abs(mon.y - game.player_y) < TILE + STEP;
    }

    // Walks into the monster until it dies; false when it cannot be reached, or when the
    // knight's blows do it no harm (they fall on another monster of the room).
    bool fight(int m)
    {
        MonsterRecord& mon = game.monsters[m];
        const int hit_points = mon.hit_points;
        int unharmed = 0;  // passes close to it
        given_up_unharmed = false;
        note(std::string("fight the ") + mon.adjective + " " + mon.name);
        int idle = 0, passes = 0;
        while (!over && mon.state == MONSTER_ACTIVE && mon.room == game.current_room && idle < FIGHT_GIVE_UP &&
               passes < FIGHT_LONGEST) {
            if (game.health < HEAL_BELOW && (game.carried & item_flag(ITEM_WINE_FLASK))) {
                pass({KEY_U}, chooser_answer(ITEM_WINE_FLASK));
                continue;
            }
            const int dx = mon.x - game.player_x, dy = mon.y - game.player_y;
            const bool across = std::abs(dx) >= std::abs(dy);
            int arrow = across ? (dx > 0 ? KEY_RIGHT : KEY_LEFT) : (dy > 0 ? KEY_DOWN : KEY_UP);
            if (idle % 4 >= 2)  // blocked one way: try the other axis
                arrow = across ? (dy > 0 ? KEY_DOWN : KEY_UP) : (dx > 0 ? KEY_RIGHT : KEY_LEFT);
            const int x = game.player_x, y = game.player_y;
            pass({arrow});
            ++passes;
            // Standing against it, each step is a blow; otherwise the knight must get closer.
            const bool close = close_to(mon);
            idle = (x == game.player_x && y == game.player_y && !close) ? idle + 1 : 0;
            unharmed += close && mon.hit_points == hit_points;
            if (unharmed >= FIGHT_UNHARMED) {
                given_up_unharmed = true;
                if (std::find(result.unharmed.begin(), result.unharmed.end(), m) == result.unharmed.end())
                    result.unharmed.push_back(m);
                note(std::string("the ") + mon.name + " takes no harm from the blows");
                break;
            }
        }
        if (mon.state == MONSTER_DEAD)
            note(std::string("killed the ") + mon.name);
        return mon.state != MONSTER_ACTIVE;
    }

    // Walks the route; false when the game left it.
    bool walk(const Route& route)
    {
        for (size_t k = 0; k < route.arrows.size() && !over; ++k) {
            if (given_up_room != game.current_room)
                given_up = -1;
            const int m = fighting_monster();
            // One given up because it could not be reached is fought again once it stands
            // against the knight (it came to him); one that took no harm is left alone.
            if (m >= 0 && (m != given_up || (!given_up_unharmed && close_to(game.monsters[m])))) {
                if (fight(m))
                    return false;
                given_up = m;
                given_up_room = game.current_room;
            }
            pass({route.arrows[k]});
            if (!(place_now() == route.expected[k]))
                return false;
        }
        return true;
    }

    void act(const Plan& plan)
    {
        switch (plan.kind) {
        case ACT_SEARCH: pass({KEY_SPACE}); break;
        case ACT_USE: pass({KEY_U}, chooser_answer(plan.item)); break;
        case ACT_DROP: pass({KEY_D}, chooser_answer(plan.item)); break;
        case ACT_WEAR: pass({KEY_RSHIFT}, chooser_answer(plan.item)); break;
        default: break;
        }
    }

    void play()
    {
        PlanOptions plan_options;
        plan_options.heal_below = HEAL_BELOW;
        plan_options.escape_when_stuck = options.escape_when_stuck;
        int failed_in_place = 0;
        int failed_goal = -1, goal_failures = 0;  // walks to it stopped since progress_then
        uint64_t progress_then = progress;
        std::string barred;  // the goal last given up, while any is
        while (!over && !over_idle && result.passes < options.max_passes &&
               (options.max_plans <= 0 || result.plans < options.max_plans)) {
            const auto t0 = std::chrono::steady_clock::now();
            feed_silent(true);
            if (own_random)
                set_random_source(planning_draw);
            plan_options.monsters_block = failed_in_place >= 2;
            const Plan plan = next_plan(plan_options);
            if (own_random)
                set_random_source(nullptr);
            feed_silent(false);
            result.search_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++result.plans;
            if (search_limit_reached()) {
                // The plan may come of a search cut short: nothing more is known.
                result.search_limit_reached = true;
                note("the searches' bound is reached");
                return;
            }
            if (plan.kind == ACT_STUCK) {
                const int m = fighting_monster();
                if (m >= 0 && fight(m))
                    continue;
                note(barred.empty() ? std::string("no goal can be reached")
                                    : "no goal can be reached (given up: " + barred + ")");
                return;
            }
            note(plan.what);
            const Place start = place_now();
            if (!walk(plan.route)) {
                ++result.replans;
                // Something new (an item, a room, a treasure, a kill) may open what was barred.
                if (progress != progress_then) {
                    plan_options.given_up.clear();
                    barred.clear();
                    goal_failures = 0;
                    progress_then = progress;
                }
                const int goal = goal_of(plan);
                goal_failures = goal == failed_goal ? goal_failures + 1 : 1;
                failed_goal = goal;
                if (goal_failures >= GOAL_GIVE_UP) {
                    // The same goal planned again and again from the same few places: the way
                    // is barred (a monster that cannot be got past) and searching again finds
                    // the same route. Other goals, or the way out, come before it now.
                    plan_options.given_up.push_back(goal);
                    goal_failures = 0;
                    barred = plan.what.substr(0, plan.what.find(" (")) + "; its way is barred in room " +
                             std::to_string(game.current_room);
                    note("give up " + plan.what + ": stopped " + std::to_string(GOAL_GIVE_UP) + " times in room " +
                         std::to_string(game.current_room) + " with nothing new");
                }
                failed_in_place = (place_now() == start) ? failed_in_place + 1 : 0;
                if (failed_in_place > 6)
                    pass({});  // let the monster move
                continue;
            }
            failed_in_place = 0;
            act(plan);
        }
    }
};

}  // namespace

std::vector<std::vector<int>> chooser_answer(int item)
{
    std::vector<std::vector<int>> polls;
    for (int i = 0; i < item; ++i)
        if (game.carried & item_flag(i)) {
            polls.push_back({KEY_DOWN});
            polls.push_back({});
        }
    polls.push_back({});
    polls.push_back({KEY_ENTER});
    return polls;
}

AutoplayResult play_game(const AutoplayOptions& options)
{
    AutoplayResult result;
    const bool record = !options.record_path.empty();
    if (!options.castle_folder.empty()) {
        result.start_fault = choose_castle_folder(options.castle_folder);
        if (!result.start_fault.empty())
            return result;
    }
    install_key_feed();
    forget_searches();  // what was searched belongs to another game, perhaps another castle
    if (record) {
        // As the real program: the recording laid over the keyboard, then the seed through it.
        uint32_t castle_sum = castle.identity;
        if (!options.load_castle && !castle_sum_for_recording(castle_sum)) {
            result.start_fault = "dravnor.dat cannot be read";
            return result;
        }
        begin_recording(castle_sum);
        set_random_source(nullptr);
        seed_random(recording_seed(options.seed));
    } else {
        use_seeded_random(options.seed);
    }
    feed_type(options.name + "\r");
    result.start_fault = options.load_castle ? options.load_castle() : load_game_castle();
    if (!result.start_fault.empty()) {
        if (record)
            end_recording();
        return result;
    }
    start_new_game();
    enter_player_name();
    if (options.after_load)
        options.after_load();
    if (record)
        read_high_score();
    // The introduction closes at its first wait's poll.
    feed_hold({});
    feed_then({{KEY_ENTER}, {}});
    show_intro();
    feed_hold({});

    Player player{options, result};
    player.own_random = record;
    player.note("start in room " + std::to_string(game.current_room));
    player.play();

    result.ended = player.over;
    result.outcome = player.over ? decide_outcome() : -1;
    result.treasures = treasures_collected();
    result.room = game.current_room;
    result.health = game.health;
    if (!record)
        return result;

    Recording rec;
    if (player.over) {
        result.score = compute_score();
        feed_hold({});
        std::vector<std::vector<int>> box_polls(END_BOX_POLLS);
        box_polls.push_back({KEY_ENTER});
        feed_then(box_polls);
        // The end box keeps the high score at once: in a folder of its own, never the game's.
        char folder[] = "/tmp/dravnor_autoplay_XXXXXX";
        const bool private_folder = mkdtemp(folder) != nullptr;
        const std::string castle_folder = castle_kept_folder();
        if (private_folder) {
            set_player_folder(folder);
            set_castle_kept_folder("");
        }
        show_end_screen(decide_outcome());
        if (private_folder) {
            set_player_folder("");
            set_castle_kept_folder(castle_folder);
            std::remove((std::string(folder) + "/hiscore.dat").c_str());
            rmdir(folder);
        }
        feed_hold({});
        rec = end_recording();
        cut_before_last_enter(rec);
        result.recorded = write_recording_file(options.record_path.c_str(), rec);
        result.recorded_polls = rec.polls;
    } else {
        end_recording();
    }
    return result;
}
