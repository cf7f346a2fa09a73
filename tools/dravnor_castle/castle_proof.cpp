// The proof: castlec's parse and checks, the walk's closure for the best reachable score and
// the blocking facts, and the player program's game for the verdict and its recording.
#include "castle_proof.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "player/autoplayer.h"
#include "player/route_search.h"
#include "castle/castle_checks.h"
#include "castle_fixes.h"
#include "castle/castle_parser.h"
#include "castle/castle_walks.h"
#include "castle/castle_bytes.h"
#include "devices/presenter.h"
#include "display/resources.h"
#include "display/screen.h"
#include "persist/score.h"
#include "shell/fresh_start.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "state/item_table.h"
#include "state/monster_table.h"
#include "world/castle_file.h"

namespace {

constexpr int PROOF_PASSES = 40000;
constexpr int IDLE_PASSES = 2500;  // passes without progress before the player program gives up
// Searches for the next goal before it gives up: the shipped castle's win takes 54. A count,
// not a time, so that a verdict does not hang on the machine's speed.
constexpr int PROOF_PLANS = 250;
constexpr int TREASURES = ITEM_COUNT - FIRST_TREASURE;
// The bound of one whole proof, its plays with fixes included, in counts and not in time, so
// that a verdict does not hang on the machine's speed or load: the places every search of
// every play may visit, and the passes every play may run. The first play may use four fifths
// of the places, the plays that try fixes what it leaves. The shipped castle's
// proof searches 2,592,156 places in 7,699 passes, the benchmark's wins at most 3,590,482 in
// their one play and its proofs at most 4,517,073 in all; a place searched costs at most about
// 0.58 us of CPU on the benchmark's loaded machine (passes included), so a proof stays within
// about 2.9 s there, and within 5 s on a core 1.7 times slower.
constexpr long PROOF_PLACES = 5000000;
constexpr int PROOF_ALL_PASSES = 45000;

struct ProverState {
    std::vector<unsigned char> rooms, record;  // the castle being proved, compiled
    std::vector<int> route;
    int depth = 0;        // proofs within the one asked for (fixes played)
    int passes_left = 0;  // of the whole proof
    long places = 0;      // the whole proof's bound of places searched
} prover;

std::string load_proved_castle()
{
    const std::string why = load_castle_bytes(prover.rooms, prover.record);
    return why.empty() ? check_castle_tiles(game.datafile) : why;
}

void note_room()
{
    if (prover.route.empty() || prover.route.back() != game.current_room)
        prover.route.push_back(game.current_room);
}

std::string where_text(const castlec::SourceLine& where) { return where.file + ":" + std::to_string(where.line); }

// The closure's score: treasures, the hurtable monsters of the rooms reached, the rooms.
void best_reachable(const castlec::Castle& c, Proof& proof)
{
    castlec::Diagnostics ignored;
    const castlec::WalkResult walk = castlec::walk_castle(c, castlec::WalkRules{}, ignored);
    proof.best_treasures = 0;
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        proof.best_treasures += (walk.collected & item_flag(i)) ? 1 : 0;
    proof.best_monster_points = 0;
    for (int m = 0; m < MOVING_MONSTERS; ++m) {
        const MonsterRecord& mon = c.record.monsters[m];
        if (mon.room >= 1 && mon.room <= castlec::ROOMS && walk.reached[mon.room] &&
            (walk.collected & item_flag(ITEM_SWORD)))
            proof.best_monster_points += mon.points;
    }
    proof.best_rooms = 0;
    for (int n = 1; n <= castlec::ROOMS; ++n)
        proof.best_rooms += walk.reached[n] ? 1 : 0;
    // A new game counts the start room as visited without marking it so: coming back into it
    // the first time counts it again.
    if (proof.best_rooms > 1)
        ++proof.best_rooms;
    proof.best_score =
        TREASURE_POINTS * proof.best_treasures + proof.best_monster_points + ROOM_POINTS * proof.best_rooms;
}

// The proof itself, within the bound prove_castle sets.
Proof prove_within_bound(const castlec::Castle& c, const ProofOptions& options);

}  // namespace

std::string start_prover(const std::string& data_file)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return "the library cannot start";
    set_color_depth(16);
    const std::string why = load_resources(data_file);
    if (!why.empty())
        return data_file + ": " + why;
    game.back_buffer = create_bitmap(FRAME_W, FRAME_H);
    set_display_surface(create_bitmap(FRAME_W, FRAME_H));
    set_frames_drawn(false);  // the proofs' passes are seen by nobody: a sixth of their time
    return "";
}

bool read_castle_folder(const std::string& folder, std::vector<castlec::CastleSource>& sources, std::string& why)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        why = folder + ": cannot be read as a folder";
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st;
        const std::string path = folder + "/" + name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 && name != "README.txt" &&
            stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        why = folder + ": holds no castle source (*.txt)";
        return false;
    }
    for (const std::string& name : names) {
        castlec::CastleSource s{folder + "/" + name, ""};
        if (!castlec::read_source_file(s.name, s.text)) {
            why = s.name + ":0: cannot read this castle source";
            return false;
        }
        sources.push_back(s);
    }
    return true;
}

bool compile_for_proof(const std::vector<castlec::CastleSource>& sources, castlec::Castle& c, Proof& proof)
{
    castlec::Diagnostics d;
    castlec::compile_castle_rooms(sources, c, d);
    proof.compiled = d.empty();
    if (!proof.compiled) {
        proof.compile_messages = d.lines_by_weight();
    }
    return proof.compiled;
}

const std::vector<int>& proof_route() { return prover.route; }

Proof prove_castle(const castlec::Castle& c, const ProofOptions& options)
{
    const bool outer = prover.depth == 0;
    if (outer) {
        prover.places = options.places_bound > 0 ? options.places_bound : PROOF_PLACES;
        reset_search_count();
        set_search_limit(prover.places / 5 * 4);  // the first play's share
        prover.passes_left = PROOF_ALL_PASSES;
    }
    ++prover.depth;
    Proof proof = prove_within_bound(c, options);
    --prover.depth;
    if (outer) {
        set_search_limit(0);
        proof.places_searched = searched_places();
    }
    return proof;
}

namespace {

Proof prove_within_bound(const castlec::Castle& c, const ProofOptions& options)
{
    Proof proof;
    proof.compiled = true;
    best_reachable(c, proof);

    if (!options.play) {
        static castlec::Castle fixed;
        proof.facts = blocking_facts(c, true, fixed);
        return proof;
    }
    prover.rooms = castlec::castle_bytes(c);
    prover.record = castlec::record_bytes(c);
    prover.route.clear();
    reset_all_modules();
    const std::string fault = load_proved_castle();
    if (!fault.empty()) {
        proof.cause = fault;
        return proof;
    }
    AutoplayOptions play;
    play.load_castle = load_proved_castle;
    play.escape_when_stuck = true;
    play.max_passes = std::min(PROOF_PASSES, prover.passes_left);
    play.max_idle_passes = IDLE_PASSES;
    play.max_plans = PROOF_PLANS;
    play.after_pass = note_room;
    char temp[] = "/tmp/dravnor_castle_proof_XXXXXX";
    const bool temp_made = options.record_path.empty() && mkstemp(temp) >= 0;
    play.record_path = options.record_path.empty() ? (temp_made ? temp : "") : options.record_path;
    const AutoplayResult r = play_game(play);
    if (temp_made)
        std::remove(temp);
    prover.passes_left -= r.passes;
    if (prover.depth == 1)
        set_search_limit(prover.places);  // what the first play left is the fixes'
    proof.passes = r.passes;
    proof.unharmed = r.unharmed;
    proof.recorded = r.recorded && !options.record_path.empty();
    if (r.ended && r.outcome == OUTCOME_ESCAPED) {
        proof.winnable = true;
        proof.treasures = r.treasures;
        proof.score = r.score;
        proof.rooms = game.rooms_visited;
        for (const MonsterRecord& m : game.monsters)
            proof.monster_points += m.state == MONSTER_DEAD ? m.points : 0;
    } else {
        proof.play_note = r.start_fault.empty() ? (r.log.empty() ? "" : r.log.back()) : r.start_fault;
        // Stopped by the bound, not by the game: nothing is proved either way.
        proof.unproved = r.start_fault.empty() &&
                         (r.search_limit_reached || (r.passes >= play.max_passes && play.max_passes < PROOF_PASSES));
        if (proof.unproved) {
            const int room = game.current_room >= 1 && game.current_room <= castlec::ROOMS ? game.current_room : 1;
            // The last word before the bound's own, without its pass number.
            std::string last;
            for (auto line = r.log.rbegin(); line != r.log.rend() && last.empty(); ++line)
                if (line->find("bound") == std::string::npos)
                    last = line->substr(std::min(line->size(), line->find_first_not_of(' ', 6)));
            proof.cause = where_text(c.room(room).header) + ": the proof's bound was reached in room " +
                          std::to_string(room) + " after " + std::to_string(r.passes) + " passes" +
                          (last.empty() ? "" : " (the player program: " + last + ")");
        }
    }
    if (proof.unproved) {
        // The walk's facts only: a fix played would be cut short too.
        static castlec::Castle unused;
        if (options.fixes)
            proof.facts = blocking_facts(c, true, unused);
        return proof;
    }
    if (!options.fixes || (proof.winnable && proof.treasures == TREASURES))
        return proof;
    static castlec::Castle fixed;
    const int stopped_in = game.current_room;
    proof.facts = blocking_facts(c, proof.winnable, fixed, proof.play_note, proof.unharmed);
    game.current_room = stopped_in;
    if (!proof.winnable) {
        if (!proof.facts.empty())
            proof.cause = where_text(proof.facts.front().where) + ": " + proof.facts.front().what;
        else
            proof.cause = where_text(c.room(game.current_room >= 1 ? game.current_room : 1).header) +
                          ": the knight finds no way on from room " + std::to_string(game.current_room) +
                          (proof.play_note.empty() ? "" : " (" + proof.play_note + ")");
    }
    bool any_fix = false;
    for (const BlockingFact& f : proof.facts)
        any_fix = any_fix || (!f.fix.empty() && f.fix.compare(0, 14, "move the Sword") != 0);
    for (const BlockingFact& f : proof.facts)
        if (!f.played_verdict.empty())
            proof.fixed_verdict = f.played_verdict;  // the castle with its one fix, played already
    if (options.prove_fixes && any_fix && proof.fixed_verdict.empty()) {
        ProofOptions again;
        again.fixes = false;
        const std::vector<int> route = prover.route;
        proof.fixed_verdict = verdict_line(prove_castle(fixed, again));
        prover.route = route;
    }
    return proof;
}

}  // namespace

Proof check_castle_sources(const std::vector<castlec::CastleSource>& sources, const ProofOptions& options)
{
    static castlec::Castle c;
    c = castlec::Castle();
    Proof compiled;
    if (!compile_for_proof(sources, c, compiled))
        return compiled;
    return prove_castle(c, options);
}

std::string verdict_line(const Proof& p)
{
    if (!p.compiled)
        return "does not compile: " + (p.compile_messages.empty() ? std::string("?") : p.compile_messages.front());
    if (p.unproved)
        return "not proved within the bound: " + p.cause;
    if (!p.winnable)
        return "not winnable: " + p.cause;
    return "winnable: escape with " + std::to_string(p.treasures) + " of " + std::to_string(TREASURES) +
           " treasures, score " + std::to_string(p.score) + " (best reachable " + std::to_string(p.best_score) +
           "), in " + std::to_string(p.passes) + " passes";
}
