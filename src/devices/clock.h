// The game's time at its edge: the pauses that pace it and the monster timer with its flag,
// read through a time source that a recording or a replay can lay over the live one.
#pragma once

#include <atomic>
#include <cstdint>

// The longest sleep between two polls of a waiting loop; on the real keyboard a key going
// down or up ends it sooner. Half the shortest hold of a key (a tenth of a second), so
// every hold is seen.
constexpr int WAIT_POLL_MS = 50;

// Set by the monster timer, taken once a pass (the tests set it themselves).
extern std::atomic<int32_t> monster_tick;

// Starts the library's timer that sets monster_tick every 45 ms. Needs the library's timer.
void start_monster_timer();

// Where the game's time comes from. The live source takes the timer's flag and rests with
// the library; a recording notes what the source below it gives, a replay gives back what
// was noted.
struct TimeSource {
    bool (*take_tick)();   // true when the monster timer has ticked since the last take
    void (*pace)(int ms);  // a pause of ms milliseconds
};

void set_time_source(const TimeSource* source);  // nullptr: the live timer and rest
const TimeSource* time_source();                 // the source in use

// Sleeps for ms milliseconds, as the source in use paces (a fast replay not at all).
void pace(int ms);

// True when the monster timer has ticked since the last call, which clears it; called once
// a pass, through the source in use.
bool take_monster_tick();

// A pause: the timer flag as it stands is set aside (and cleared); restoring it afterwards
// drops the ticks that came meanwhile, so a pause changes nothing the monsters see.
bool set_aside_monster_tick();
void restore_monster_tick(bool flag);

// The flag as a new game finds it: no tick waiting.
void forget_monster_tick();

// For the tests: the monster timer stopped, the live time source in use.
void reset_clock();
