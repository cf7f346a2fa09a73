// The game's time at its edge: the pauses that pace it and the monster timer's flag.
#pragma once

// The sleep between two polls of a waiting loop.
constexpr int WAIT_POLL_MS = 5;

// Sleeps for ms milliseconds; during a fast replay not at all.
void pace(int ms);

// True when the monster timer has ticked since the last call, which clears it; called once
// a pass. During a replay the recorded answer, while recording the answer is noted.
bool take_monster_tick();
