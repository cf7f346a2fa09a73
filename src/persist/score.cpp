// Scoring: a dead monster's points, 50 a treasure, 3 a room.
#include "persist/score.h"

#include <cstdio>

#include "state/item_table.h"
#include "state/treasures.h"
#include "state/game_state.h"

// Works out the score afresh from the game state without changing it; raise_high_score puts a
// score it is given, with the player's name, over a lower record. One dead 10-point monster, one
// treasure and four rooms make 72.
int compute_score()
{
    int score = 0;
    for (const MonsterRecord& m : game.monsters)
        if (m.state == MONSTER_DEAD)
            score += m.points;
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        if (treasure_collected(i))
            score += TREASURE_POINTS;
    score += ROOM_POINTS * game.rooms_visited;
    return score;
}

void raise_high_score(int score)
{
    if (score > game.high_score) {
        game.high_score = score;
        std::snprintf(game.high_score_name, sizeof game.high_score_name, "%s", game.player_name);
    }
}
