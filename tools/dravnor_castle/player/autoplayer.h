// The player program: plays a new game through the main loop's pass, headless, from the
// name box to the way out, choosing each move by searching over the game's rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AutoplayOptions {
    uint32_t seed = 1;
    std::string name = "Robot";  // typed after "Sir "
    int max_passes = 40000;
    bool verbose = false;            // the log lines also go to stdout as they happen
    void (*after_load)() = nullptr;  // changes the castle once it is loaded, if set
    void (*after_pass)() = nullptr;  // looks at the game after every pass of play, if set
    // When set, the game is played as the real program plays it, recorded through the
    // recording edge with the game's own random source, and written to this file (only when
    // it ended). After the last pass the end box is opened and closed with ENTER; the file
    // stops just before that ENTER, so a replay leaves the box open for the live keyboard.
    std::string record_path;
    // Loads the castle instead of load_game_castle, when set ("" or what refuses it). A
    // castle loaded so is played as `dravnor --castle` plays it: a recording is tied to its
    // identity, not to dravnor.dat's sum, and it must be loaded once before play_game too.
    std::string (*load_castle)() = nullptr;
    // With nothing left to take, use or bring back, leave by the way out with what is
    // collected, instead of stopping short of it (the castle's prover asks this).
    bool escape_when_stuck = false;
    // Stops after this many passes in a row in which nothing new was carried, no room was
    // entered for the first time, no treasure collected and no monster killed (0: never).
    int max_idle_passes = 0;
    // Stops after this many searches for the next goal (0: never).
    int max_plans = 0;
    // When set, the castle of this folder (its sources) is played instead of the shipped one,
    // as dravnor --castle plays it: its saves and best score kept apart, a recording tied to
    // its identity.
    std::string castle_folder;
};

// How the game stood when the player program stopped. Integration point: the end box and
// the recorded game are checked from here, with the game state left as the last pass left it.
struct AutoplayResult {
    std::string start_fault;            // what load_game_castle refused, if anything
    bool ended = false;                 // run_pass reported the end of the game
    int outcome = -1;                   // decide_outcome() once ended
    int passes = 0;                     // passes of the main loop after the introduction
    int plans = 0;                      // searches for the next goal
    int replans = 0;                    // routes given up because the game went elsewhere
    bool search_limit_reached = false;  // stopped at set_search_limit's bound (route_search.h)
    double search_seconds = 0;          // time spent searching
    int treasures = 0;                  // treasures carried or lying in the courtyard
    int room = 0;
    int health = 0;
    int score = -1;             // compute_score() once ended, before the end box (recorded games)
    bool recorded = false;      // the recording file was written
    int recorded_polls = 0;     // keyboard polls in the file
    std::vector<int> unharmed;  // monsters fought whose hit points never fell under the blows
    std::vector<std::string> log;
};

// Key sets for the polls of the item chooser that choose this carried item: DOWN pressed
// and let go once per line above it, a poll for the box to be drawn again, then ENTER.
std::vector<std::vector<int>> chooser_answer(int item);

// Plays a whole game with the game's resources already loaded and "dravnor.dat" in the
// working folder. Installs its own keyboard feed and seeded random source.
AutoplayResult play_game(const AutoplayOptions& options);
