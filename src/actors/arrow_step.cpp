// One held direction: edge exit, step, stairs.
#include "actors/arrow_step.h"

#include "actors/player_move.h"
#include "state/game_state.h"
#include "world/room_change.h"

// Moves the knight in the shared game state and reads the record back from it, before
// handle_arrow's take_stairs can change room or place.
ArrowStep step_arrow(Direction dir)
{
    take_edge_exit(dir);
    ArrowStep step{game.current_room, game.player_x, game.player_y, 0, 0, false};
    move_player(dir);
    step.to_x = game.player_x;
    step.to_y = game.player_y;
    step.stairs_met = stair_touch != STAIR_NONE;
    return step;
}

ArrowStep handle_arrow(Direction dir)
{
    const ArrowStep step = step_arrow(dir);
    take_stairs(dir);
    return step;
}
