// Recording and replay at the edges: the keyboard, the seed of the random source and the timer.
//
// While a game is recorded or replayed, the keyboard is read in polls: one at the start of
// each pass and one after every wait between two polls of a waiting loop, counted from poll 0
// at the start. Every key_down between two polls reads the state of the last one, so what the
// game saw is exactly what is noted, and exactly what a replay gives back.
#pragma once

#include <cstdint>

#include "devices/recording_file.h"

// From now on the input source in use is sampled at every poll and the time source in use is
// read through: the key changes, the characters read, the timer flag of each pass and the
// seed passed through recording_seed are noted.
void begin_recording(uint32_t castle_sum);
// Stops recording, gives the keyboard and the time back to the sources of before and hands
// over the notes.
Recording end_recording();
bool recording();

// From now on the keys, typed characters, timer flags and seed come from the recording, poll for
// poll and pass for pass. When the game polls or passes beyond it, the replay has run out:
// the sources of before (the live keyboard and the live time) take over. Fast drops the pace
// while the replay runs. `ended`, when given, is called as the replay ends, its figures
// gathered (the shell prints them there).
void begin_replay(const Recording& rec, bool fast, void (*ended)() = nullptr);
// Ends a replay that has not run out.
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

// For the tests: a replay ended as end_replay ends it, or a recording stopped and its notes
// dropped (the sources of before given back); then nothing recorded, replayed or measured.
void reset_recording();

// The seed for the game's random source: the recorded one during a replay, else live_seed
// (which a recording notes).
uint32_t recording_seed(uint32_t live_seed);
