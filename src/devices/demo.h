// Recorded games at the edges: the keyboard, the seed of the random source and the timer flag.
//
// While a game is recorded or replayed, the keyboard is read in polls: one at the start of
// each pass and one after every wait between two polls of a waiting loop, counted from poll 0
// at the start. Every key_down between two polls reads the state of the last one, so what the
// game saw is exactly what is noted, and exactly what a replay gives back.
#pragma once

#include <cstdint>

#include "devices/demo_file.h"

// From now on the input source in use is sampled at every poll; its changes, the characters
// read from it, the timer flag of each pass and the seed passed through demo_seed are noted.
void begin_recording(uint32_t castle_sum);
// Stops recording, gives the keyboard back to the source of before and hands over the notes.
Demo end_recording();
bool recording();

// From now on the keys, typed characters, timer flags and seed come from the demo, poll for
// poll and pass for pass. When the game polls or passes beyond it, the replay has run out:
// the source of before (the live keyboard) and the live timer take over. Fast drops the pace
// while the replay runs.
void begin_replay(const Demo& demo, bool fast);
// Ends a replay that has not run out. A fast replay prints its figures as it ends: a line of
// the passes and their mean and worst time, and a line of their median, upper percentiles and
// the most CPU a pass used.
void end_replay();
bool replaying();
// True while a fast replay runs.
bool pace_dropped();

struct ReplayFigures {
    int passes;      // passes replayed
    double seconds;  // from the first poll to the end of the replay
    double mean_ms;  // time of a pass, from its start to the next one's
    double worst_ms;
    double median_ms;  // the pass times' median and upper percentiles (nearest rank)
    double p99_ms;
    double p999_ms;
    double most_cpu_ms;  // the most CPU time the game's thread used in one pass
};
// The figures of the replay that ended last.
ReplayFigures replay_figures();

// The seed for the game's random source: the recorded one during a replay, else live_seed
// (which a recording notes).
uint32_t demo_seed(uint32_t live_seed);
// The timer flag of this pass: the recorded one during a replay, else live (noted when
// recording). Called once a pass.
bool demo_timer_flag(bool live);
