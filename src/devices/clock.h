// The game's time at its edge: the pauses that pace it and the monster timer's flag.
#pragma once

// The longest sleep between two polls of a waiting loop; on the real keyboard a key going
// down or up ends it sooner. Half the shortest hold of a key (a tenth of a second), so
// every hold is seen.
constexpr int WAIT_POLL_MS = 50;

// Sleeps for ms milliseconds; during a fast replay not at all.
void pace(int ms);

// True when the monster timer has ticked since the last call, which clears it; called once
// a pass. During a replay the recorded answer, while recording the answer is noted.
bool take_monster_tick();

// A pause: the timer flag as it stands is set aside (and cleared); restoring it afterwards
// drops the ticks that came meanwhile, so a pause changes nothing the monsters see.
bool set_aside_monster_tick();
void restore_monster_tick(bool flag);
