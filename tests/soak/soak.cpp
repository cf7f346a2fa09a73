// Plays random keys through the main loop's pass on the castle of GAME_DIR (the shipped one, or
// another's dravnor.dat and castle.dat beside the data.dat), headless, and checks
// the game's invariants after every pass; built with the address and undefined-behaviour
// sanitizers, which stop it at the first read or write outside a record.
//
//   soak GAME_DIR [--passes N] [--seed S]
// Boxes and the item chooser are answered, saves and loads run in a scratch folder, and a
// game that ends is followed by a new one. Every game after the first starts deep in the castle: the
// player program walks its route for a random number of passes first (through the gate and
// doors random keys never open), and the random keys, saves and loads go on from there.
// Exit 0 when every pass kept every invariant and every saved game loaded again.
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "player/autoplayer.h"
#include "devices/clock.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "devices/random.h"
#include "devices/stand_in_keys.h"
#include "display/resources.h"
#include "state/item_table.h"
#include "shell/main_loop.h"
#include "support/frame_check.h"
#include "support/save_property.h"
#include "persist/saved_game.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "world/castle_file.h"

namespace {

constexpr unsigned DEFAULT_SEED = 20240611;
constexpr long DEFAULT_PASSES = 20000;
constexpr int WAIT_LIMIT = 100000;     // polls one pass may wait before the wait counts as endless
constexpr int ROUTE_PASSES_MIN = 200;  // how far along the player program's route a deep game starts
constexpr int ROUTE_PASSES_MAX = 2500;

using Keys = std::vector<int>;

std::mt19937 key_random;
std::mt19937 game_random;
unsigned seed = DEFAULT_SEED;
long pass = 0;

std::deque<Keys> answers;  // what is held at each coming poll of a wait
int polls_this_pass = 0;

[[noreturn]] void broken(const std::string& what)
{
    std::fprintf(stderr, "soak: seed %u, pass %ld: %s\n", seed, pass, what.c_str());
    std::exit(1);
}

int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(key_random); }

// A wait polls again: the next planned answer, or, when the plan is used up, nothing and
// one of the keys that end a wait in turn.
void soak_wait_poll()
{
    if (++polls_this_pass > WAIT_LIMIT)
        broken("a wait for a key never ended");
    if (!answers.empty()) {
        key_script.hold_only(answers.front());
        answers.pop_front();
        return;
    }
    static const int ENDERS[] = {KEY_ENTER, KEY_ESC, KEY_N, KEY_Y, KEY_SPACE, KEY_DOWN};
    key_script.hold_only(key_script.any_down() ? Keys{} : Keys{ENDERS[below(6)]});
}

int game_draw() { return static_cast<int>(game_random() & 0x7fffffff); }

GameState fresh_game;  // a new game of the shipped castle, for loading saved games into

void new_game(const std::string& castle)
{
    const std::string why = load_whole_castle(castle);
    if (!why.empty())
        broken("the castle did not load: " + why);
    start_new_game();
    fresh_game = game;
}

// The passes of the player program keep the invariants too, and save and load back.
void check_route_pass()
{
    std::string fault = game_invariant_fault();
    if (fault.empty() && !game_has_ended())
        fault = save_round_trip_fault(fresh_game);
    if (!fault.empty())
        broken("on the player program's route: " + fault);
}

// A game started by the player program, stopped after a random number of passes along its
// route; false when its game ended on the way (a new game is started instead).
bool deep_game(unsigned game_number)
{
    AutoplayOptions options;
    options.after_pass = check_route_pass;
    options.seed = seed + game_number;
    options.name = "Soak";
    options.max_passes = ROUTE_PASSES_MIN + below(ROUTE_PASSES_MAX - ROUTE_PASSES_MIN);
    const AutoplayResult r = play_game(options);
    set_random_source(game_draw);
    use_scripted_keys(soak_wait_poll);
    if (!r.start_fault.empty())
        broken("the player program could not start: " + r.start_fault);
    game.message_line1[0] = game.message_line2[0] = '\0';
    std::printf("soak: game %u starts in room %d, %d passes along the player program's route\n", game_number,
                game.current_room, r.passes);
    return !r.ended;
}

// The chooser: a few DOWN presses, then ENTER mostly, sometimes ESC or SPACE.
void answer_chooser()
{
    answers.push_back({});
    for (int n = below(4); n > 0; --n) {
        answers.push_back({KEY_DOWN});
        answers.push_back({});
    }
    const int r = below(10);
    answers.push_back({r < 7 ? KEY_ENTER : r < 9 ? KEY_ESC : KEY_SPACE});
}

void answer_yes_no(int yes_in_ten) { answers.push_back({below(10) < yes_in_ten ? KEY_Y : KEY_N}); }

// The keys of the coming pass. A walk heads for one of the room's edge exits, sliding along
// the wall with a side arrow that changes now and then, or wanders with one or two arrows,
// for several passes; between walks, and now and then during one, a command key with its
// box answered.
Keys plan_pass()
{
    static const int ARROWS[] = {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT};  // in exit slot order
    static Keys walk;
    static int walk_left = 0, side_left = 0, walk_room = 0;
    static bool heading = false;
    Keys keys;
    answers.clear();
    if (walk_room != game.current_room)
        walk_left = 0;
    if (walk_left == 0 && below(5) != 0) {
        walk_room = game.current_room;
        std::vector<int> exits;
        for (int slot = EXIT_UP; slot <= EXIT_LEFT; ++slot)
            if (current_room_record().exits[slot] != 0)
                exits.push_back(slot);
        heading = !exits.empty() && below(10) < 7;
        walk = {heading ? ARROWS[exits[below(static_cast<int>(exits.size()))]] : ARROWS[below(4)]};
        if (!heading && below(5) == 0)
            walk.push_back(ARROWS[below(4)]);
        walk_left = heading ? 20 + below(60) : 4 + below(40);
        side_left = 0;
    }
    if (walk_left > 0) {
        --walk_left;
        if (heading && side_left-- <= 0) {
            // The side arrow: across the heading, either way, or none.
            const bool vertical = walk[0] == KEY_UP || walk[0] == KEY_DOWN;
            walk.resize(1);
            const int side = below(3);
            if (side < 2)
                walk.push_back(vertical ? (side ? KEY_RIGHT : KEY_LEFT) : (side ? KEY_DOWN : KEY_UP));
            side_left = 4 + below(16);
        }
        keys = walk;
        if (below(10) != 0)
            return keys;
    }
    switch (below(24)) {
    case 0:
    case 1:
        keys.push_back(KEY_I);
        answers.push_back({});
        answers.push_back({KEY_ENTER});
        break;
    case 2:
    case 3: keys.push_back(KEY_L); break;
    case 4:
    case 5: keys.push_back(KEY_SPACE); break;
    case 6:
    case 7:
        keys.push_back(KEY_D);
        answer_chooser();
        break;
    case 8:
    case 9:
        keys.push_back(KEY_U);
        answer_chooser();
        break;
    case 10:
        keys.push_back(KEY_LSHIFT);
        answer_chooser();
        break;
    case 11:
        keys.push_back(KEY_RSHIFT);
        answer_chooser();
        break;
    case 12: keys.push_back(KEY_Q); break;
    case 13:
    case 14:
        keys.push_back(KEY_F1);
        answer_yes_no(7);
        break;
    case 15:
        keys.push_back(KEY_F2);
        answer_yes_no(3);
        break;
    case 16:
        keys.push_back(below(4) ? KEY_ESC : KEY_F10);
        answer_yes_no(below(2));
        break;
    case 17: keys.push_back(KEY_T); break;
    default: break;
    }
    return keys;
}

int bits(int32_t v)
{
    int n = 0;
    for (uint32_t u = static_cast<uint32_t>(v); u; u &= u - 1)
        ++n;
    return n;
}

void check_invariants()
{
    char what[160];
    // Every saved game the game writes here must be written, and must load again.
    if (std::strcmp(game.message_line1, "The Saved Game Is Damaged!") == 0 ||
        std::strcmp(game.message_line1, "Unable To Save Game!") == 0)
        broken(game.message_line1);
    if (game.carried_count != bits(game.carried) || game.carried_count > MAX_CARRIED) {
        std::snprintf(what, sizeof what, "carried_count %d with carried 0x%x", game.carried_count, game.carried);
        broken(what);
    }
    if ((game.worn & ~game.carried) != 0) {
        std::snprintf(what, sizeof what, "worn 0x%x outside carried 0x%x", game.worn, game.carried);
        broken(what);
    }
    if (game.current_room < 1 || game.current_room > ROOM_COUNT) {
        std::snprintf(what, sizeof what, "current_room %d", game.current_room);
        broken(what);
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = game.items[i];
        if ((game.carried & it.flag) || item_hidden(it))
            continue;
        if (it.room < 1 || it.room > ROOM_COUNT) {
            std::snprintf(what, sizeof what, "item %d (%s) is neither carried nor hidden and lies in room %d", i,
                          it.name, it.room);
            broken(what);
        }
        const char letter = static_cast<char>('A' + it.sprite);
        int found = 0;
        for (const auto& row : game.rooms[it.room - 1].tiles)
            found += static_cast<int>(std::count(row, row + ROOM_COLS, letter));
        if (found != 1) {
            std::snprintf(what, sizeof what, "item %d (%s) of room %d shows as '%c' in %d tiles there", i, it.name,
                          it.room, letter, found);
            broken(what);
        }
    }
    // The game's own invariants, and the game F1 would save loads back into a new game as it is.
    std::string fault = game_invariant_fault();
    if (fault.empty() && !game_has_ended())
        fault = save_round_trip_fault(fresh_game);
    if (!fault.empty())
        broken(fault);
    constexpr int MAX_X = (PLAYFIELD_COLS - 1) * TILE;
    constexpr int MAX_Y = (PLAYFIELD_ROWS - 1) * TILE;
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord& m = game.monsters[i];
        if (m.room != game.current_room || m.state == MONSTER_DEAD)
            continue;
        // Down to -31: a monster follows the knight into a west or north opening.
        if (m.x < -(TILE - 1) || m.x > MAX_X || m.y < -(TILE - 1) || m.y > MAX_Y) {
            std::snprintf(what, sizeof what, "monster %d (%s) of room %d stands at (%d, %d), outside the room", i,
                          m.name, m.room, m.x, m.y);
            broken(what);
        }
    }
}

// The display after every draw of the pass shows what a frame drawn from scratch shows.
void check_frames()
{
    const FrameCheck& c = frame_check_so_far();
    if (c.differing == 0)
        return;
    char what[160];
    std::snprintf(what, sizeof what, "draw %ld left the display unlike a full draw, first at pixel (%d, %d)",
                  c.first_draw, c.first_x, c.first_y);
    broken(what);
}

int fail(const char* what)
{
    std::fprintf(stderr, "soak: %s\n", what);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return fail("usage: soak GAME_DIR [--passes N] [--seed S]");
    const std::string game_dir = argv[1];
    long passes = DEFAULT_PASSES;
    for (int a = 2; a + 1 < argc; a += 2) {
        if (std::strcmp(argv[a], "--passes") == 0)
            passes = std::strtol(argv[a + 1], nullptr, 10);
        else if (std::strcmp(argv[a], "--seed") == 0)
            seed = static_cast<unsigned>(std::strtoul(argv[a + 1], nullptr, 10));
        else
            return fail("usage: soak GAME_DIR [--passes N] [--seed S]");
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return fail("the library did not start");
    set_color_depth(16);
    const std::string resources = load_resources(game_dir + "/data.dat");
    if (!resources.empty())
        return fail(("data.dat: " + resources).c_str());
    game.back_buffer = create_bitmap(FRAME_W, FRAME_H);
    BITMAP* display = create_bitmap(FRAME_W, FRAME_H);
    set_display_surface(display);
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Soak");
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Gorvil");
    game.high_score = 121;

    char* castle_path = realpath((game_dir + "/dravnor.dat").c_str(), nullptr);
    // The player program's new game reads the castle from the data folder.
    char* data_folder = realpath(game_dir.c_str(), nullptr);
    if (!data_folder)
        return fail("no game folder");
    setenv("DRAVNOR_DATA_DIR", data_folder, 1);
    std::free(data_folder);
    char folder[] = "/tmp/dravnor_soak_XXXXXX";
    if (!castle_path || !mkdtemp(folder) || chdir(folder) != 0)
        return fail("no castle file or no scratch folder");
    const std::string castle = castle_path;
    std::free(castle_path);

    key_random.seed(seed);
    game_random.seed(seed ^ 0x5bd1e995u);
    set_random_source(game_draw);
    key_script.clear();
    use_scripted_keys(soak_wait_poll);
    std::printf("soak: seed %u, %ld passes (repeat with --seed %u)\n", seed, passes, seed);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    long games = 1, saves_seen = 0, deep_games = 0, loads_seen = 0;
    std::vector<bool> rooms_entered(ROOM_COUNT + 1, false);
    new_game(castle);
    start_frame_check();
    for (pass = 1; pass <= passes; ++pass) {
        key_script.hold_only(plan_pass());
        polls_this_pass = 0;
        monster_tick = below(10) != 0;
        const bool ended = run_pass();
        check_invariants();
        check_frames();
        rooms_entered[game.current_room] = true;
        saves_seen += std::strstr(game.message_line1, "Saved") != nullptr || std::strstr(game.message_line1, "Loaded");
        loads_seen += std::strstr(game.message_line1, "Loaded") != nullptr;
        if (ended) {
            ++games;
            if (deep_game(static_cast<unsigned>(games))) {
                ++deep_games;
                rooms_entered[game.current_room] = true;
            } else {
                new_game(castle);
            }
        }
    }
    const FrameCheck frames = stop_frame_check();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %ld draws, %ld frames sent, each showing what a frame drawn from scratch shows\n", frames.draws,
                frames.presented);
    std::printf(
        "soak: %ld passes in %.1f s, %ld games (%ld started deep by the player program), %ld of %d rooms "
        "entered, every invariant kept (passes with a save or load message: %ld, loads: %ld)\n",
        passes, seconds, games, deep_games,
        static_cast<long>(std::count(rooms_entered.begin(), rooms_entered.end(), true)), ROOM_COUNT, saves_seen,
        loads_seen);
    unlink("dravnor.sav");
    if (chdir("/") == 0)
        rmdir(folder);
    return 0;
}
