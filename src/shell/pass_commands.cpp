// The keyboard read into a pass's directions and commands.
#include "shell/pass_commands.h"

#include "devices/input.h"

namespace {

// By Direction.
constexpr int ARROW_KEYS[DIRECTION_COUNT] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

// A row's place in COMMAND_KEYS must be its command's number: take_commands and
// wait_command_release index the table by it and do not search.
struct CommandKeys {
    Command command;
    int key;
    int other_key;  // a second way to ask for it, or 0
};

// clang-format off
constexpr CommandKeys COMMAND_KEYS[] = {
    {Command::INVENTORY,  KEY_I,      0},
    {Command::LOOK,       KEY_L,      0},
    {Command::SEARCH,     KEY_SPACE,  0},
    {Command::DROP,       KEY_D,      0},
    {Command::USE,        KEY_U,      0},
    {Command::LOOK_ITEM,  KEY_LSHIFT, 0},
    {Command::WEAR,       KEY_RSHIFT, 0},
    {Command::LOAD,       KEY_F2,     0},
    {Command::SAVE,       KEY_F1,     0},
    {Command::ADD_HEALTH, KEY_Q,      0},
    {Command::PAUSE,      KEY_P,      KEY_FOCUS_LOST},
    {Command::SOUND,      KEY_M,      0},
    {Command::HELP,       KEY_H,      0},
};
// clang-format on

constexpr bool keys_in_command_order()
{
    int i = 0;
    for (const CommandKeys& c : COMMAND_KEYS)
        if (c.command != static_cast<Command>(i++))
            return false;
    // The count catches rows missing at the end, which the loop alone would let pass.
    return i == COMMAND_COUNT;
}
static_assert(keys_in_command_order(), "a key for every command, in the order of Command");

}  // namespace

// Overwrites every direction, so the second reading, after a wait at the stairs, drops one let go
// meanwhile; pressed and quit stay as they were.
void read_held(PassCommands& asks)
{
    asks.position_line = key_down(KEY_T);
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        asks.held[d] = key_down(ARROW_KEYS[d]);
}

void take_commands(PassCommands& asks)
{
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        // Read on its own line: inside the || below it would be skipped whenever the main key was
        // pressed, and its press left for a later pass.
        const bool second = COMMAND_KEYS[i].other_key && key_pressed(COMMAND_KEYS[i].other_key);
        asks.pressed[i] = key_pressed(COMMAND_KEYS[i].key) || second;
    }
}

void take_quit(PassCommands& asks)
{
    // Three separate reads for the same reason: || would stop at the first key found.
    const bool f10 = key_pressed(KEY_F10);
    const bool esc = key_pressed(KEY_ESC);
    const bool close = key_pressed(KEY_WINDOW_CLOSE);
    asks.quit = f10 || esc || close;
}

void wait_direction_release(Direction dir) { wait_key_release(arrow_key_of(dir)); }

// Watches the main key only, which is enough for SEARCH and LOOK, as they have no other key.
void wait_command_release(Command command) { wait_key_release(COMMAND_KEYS[static_cast<int>(command)].key); }

int arrow_key_of(Direction dir) { return ARROW_KEYS[dir]; }

// The fallback looks the same as a real KEY_DOWN to the caller.
Direction direction_of_arrow_key(int key)
{
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        if (ARROW_KEYS[d] == key)
            return static_cast<Direction>(d);
    return DIR_DOWN;
}
