// One held arrow key: edge exit, step, stairs.
#include "actors/arrow_step.h"

#include "actors/player_move.h"
#include "state/game_state.h"
#include "world/room_change.h"

ArrowStep step_arrow(int arrow_key)
{
    // The exit can change the room, so it runs before the step's room and starting position are
    // recorded.
    take_edge_exit(arrow_key);
    ArrowStep step{game.current_room, game.player_x, game.player_y, 0, 0, false};
    move_player(arrow_direction(arrow_key));
    step.to_x = game.player_x;
    step.to_y = game.player_y;
    step.stairs_met = stair_touch != STAIR_NONE;
    return step;
}

ArrowStep handle_arrow(int arrow_key)
{
    // Copied before take_stairs runs, so the result keeps the step's own room and end position.
    const ArrowStep step = step_arrow(arrow_key);
    take_stairs(arrow_key);
    return step;
}
