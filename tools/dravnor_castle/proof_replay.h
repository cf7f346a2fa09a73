// A proof's recording replayed headless as `dravnor --castle PATH --replay FILE` plays it:
// the same start, the recorded keys and ticks, pass after pass until the game ends.
#pragma once

#include <string>

#include "castle/castle_model.h"

struct ReplayEnd {
    std::string fault;  // what refused the recording, if anything
    bool escaped = false;
    int treasures = 0;
    int score = 0;
    int passes = 0;
};

// Replays the recording at `path` on the castle (loaded afresh).
ReplayEnd replay_proof(const castlec::Castle& castle, const std::string& path);
