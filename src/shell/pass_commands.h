// What the player asks of one pass of the main loop, in the game's own terms: the directions
// held and the commands pressed. It is read from the keyboard here, at the keyboard's edge,
// with the table from key to direction and command, so the rules below see no key.
#pragma once

#include "state/game_state.h"

// The commands of play, in the order a pass runs them.
enum class Command {
    INVENTORY,
    LOOK,
    SEARCH,
    DROP,
    USE,
    LOOK_ITEM,
    WEAR,
    LOAD,
    SAVE,
    ADD_HEALTH,
    PAUSE,
    SOUND,
    HELP,
};
constexpr int COMMAND_COUNT = static_cast<int>(Command::HELP) + 1;

// The directions in the order a pass steps them.
constexpr Direction STEP_ORDER[] = {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN};
constexpr int DIRECTION_COUNT = 4;

struct PassCommands {
    bool held[DIRECTION_COUNT] = {};   // by Direction: its arrow key down at the last poll
    bool position_line = false;        // the position line asked for (T down)
    bool pressed[COMMAND_COUNT] = {};  // by Command: pressed, each press once
    bool quit = false;                 // F10, ESC or the close button pressed
};

// The directions held and the position line, as the last poll saw them. A pass reads them at
// its start and again after any wait, which polls anew.
void read_held(PassCommands& asks);
// Takes the commands pressed, all before the first of them runs, so that keys pressed
// together all act; a press taken acts again only after its key was let go. The pause is also
// asked by the window losing the focus; both are taken, so that a pause asked both ways comes
// once.
void take_commands(PassCommands& asks);
// Takes the quit keys pressed, all of them, so that one question answers a press of several.
void take_quit(PassCommands& asks);

// Waits until the key of a direction, or of a command, is let go.
void wait_direction_release(Direction dir);
void wait_command_release(Command command);

// The arrow key of a direction and the direction of an arrow key (DIR_DOWN for any other
// key), for the harnesses that play by keys.
int arrow_key_of(Direction dir);
Direction direction_of_arrow_key(int key);
