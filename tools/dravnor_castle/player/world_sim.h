// Running the game's own rules on a copy of the world: the whole state saved and put back,
// and one pass's worth of a held arrow key played from any place in the castle.
#pragma once

#include <cstdint>
#include <vector>

#include "state/game_state.h"

// The global game state and the flags beside it.
struct WorldCopy {
    GameState game;
    int32_t stair_touch;
    bool game_over;
    bool player_drowned;
};

void save_world(WorldCopy& into);
void load_world(const WorldCopy& from);

struct Place {
    int room, x, y, dir;
    bool operator==(const Place& o) const { return room == o.room && x == o.x && y == o.y; }
};

Place place_now();

// Plays steps on a base world. Between steps only what a step can change is put back
// (the player, items, monsters, flags and the rooms the step passed through), so a step
// costs little more than the rules it runs.
class StepSim {
public:
    // The base is kept by reference and must outlive the simulator; the feed must be silent.
    explicit StepSim(const WorldCopy& base);
    ~StepSim();

    // The base world with the player put at p (the monsters of p's room made current).
    void place(const Place& p);
    // One held arrow key from the placed state: the edge exit, the step, the stairs and the
    // special rooms, as a pass of the main loop runs them. The game state shows the result.
    void step(int arrow_key);
    // True when the step ended the game (drowned, killed) or left for the way out.
    bool ended() const;

private:
    void restore();
    void touch(int room);

    const WorldCopy& base_;
    std::vector<int> touched_;                   // rooms a step may have changed
    bool is_touched_[ROOM_COUNT + 1] = {false};  // by number
    bool monster_in_[ROOM_COUNT + 1] = {false};  // rooms where a monster of the base stands
};
