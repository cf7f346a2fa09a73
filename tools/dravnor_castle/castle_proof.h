// Proving a castle: its sources compiled and checked, then played through by the player
// program under the game's own rules; what keeps a castle from being won, or from being won
// with every treasure, each with a mend the prover has tried.
#pragma once

#include <string>
#include <vector>

#include "castle/castle_compiler.h"
#include "castle/castle_model.h"

// One fact that keeps something out of reach, and what mends it.
struct BlockingFact {
    castlec::SourceLine where;
    std::string what;            // the fact, one line
    int blocks = 0;              // rooms, items and the way out that the fix brings within reach
    std::string fix;             // one line; empty when none was found
    bool fix_checked = false;    // the castle walked again with the fix (and those above it)
    std::string checked_by;      // how: walked again, or played through again
    std::string played_verdict;  // the verdict of that play, when played through again
};

struct ProofOptions {
    std::string record_path;  // where the win's recording goes; none when empty
    bool fixes = true;        // look for the blocking facts' fixes
    bool play = true;         // play the castle through (else only its walk: no verdict)
    bool prove_fixes = true;  // play the castle again with every fix found
    long places_bound = 0;    // the places the whole proof's searches may visit; 0: the prover's own
};

struct Proof {
    bool compiled = false;
    std::vector<std::string> compile_messages;  // "file:line: message", when not compiled
    bool winnable = false;
    // The proof's bound (counts of places searched and passes played, over all its plays) cut
    // the play short: neither winnable nor not; `cause` says where the knight stood.
    bool unproved = false;
    long places_searched = 0;  // by every play of the proof
    int treasures = 0;         // collected at the escape
    int score = 0;             // the escape's score, as the end box counts it
    int passes = 0;
    int monster_points = 0;  // of the monsters the win killed
    int rooms = 0;           // rooms the win counted
    // The best reachable score: what the closure of the castle's ways reaches with every item
    // (castlec's walk), counted as the score counts it.
    int best_score = 0;
    int best_treasures = 0;
    int best_rooms = 0;
    int best_monster_points = 0;
    std::string cause;  // "file:line: what" when not winnable
    std::vector<BlockingFact> facts;
    bool recorded = false;
    std::string play_note;      // the player program's last word when it did not escape
    std::vector<int> unharmed;  // monsters it fought that took no harm from the blows
    // With every fix in place, the player program's verdict (empty when not tried).
    std::string fixed_verdict;
};

// Starts the library headless with the game's resources from `data_file`; "" or what failed.
std::string start_prover(const std::string& data_file);

// The castle's sources: the regular files *.txt of the folder, in the order of their names.
bool read_castle_folder(const std::string& folder, std::vector<castlec::CastleSource>& sources, std::string& why);

// Parses and checks the castle up to its walks: false when it does not compile, with the
// messages in `proof`.
bool compile_for_proof(const std::vector<castlec::CastleSource>& sources, castlec::Castle& castle, Proof& proof);

// Proves a compiled castle within the proof's bound. The game state is the castle's last
// proof when it returns. Called again for a fix (from blocking_facts), it shares the bound of
// the proof it is part of.
Proof prove_castle(const castlec::Castle& castle, const ProofOptions& options);

// Compiles and proves: everything `dravnor-castle check` says.
Proof check_castle_sources(const std::vector<castlec::CastleSource>& sources, const ProofOptions& options);

// The verdict's first line.
std::string verdict_line(const Proof& proof);

// The rooms the player program passed through, in order, from its last proof.
const std::vector<int>& proof_route();
