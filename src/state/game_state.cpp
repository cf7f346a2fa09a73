// Storage for the global game state and its flags; zero when the program starts.
#include "state/game_state.h"

GameState game;
int32_t stair_touch;
bool game_over;
bool player_drowned;

void reset_flags()
{
    stair_touch = 0;
    game_over = false;
    player_drowned = false;
}
