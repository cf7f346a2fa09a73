// Key polling through the library's key array, or through a source a test installs.
#include "devices/input.h"

#include <allegro.h>

#include "devices/clock.h"

namespace {

bool real_key_down(int scancode) { return key[scancode] != 0; }

// Waiting loops poll the keyboard; a short sleep keeps them from running a core flat out.
// 5 ms is far below what a player can notice (keys are held for a tenth of a second).
void real_idle() { pace(WAIT_POLL_MS); }

bool real_char_ready() { return keypressed() != 0; }
int real_read_char() { return readkey() & 0xff; }
void real_clear_chars() { clear_keybuf(); }

const InputSource real_keyboard = {real_key_down, real_idle, real_char_ready, real_read_char, real_clear_chars,
                                    nullptr};
const InputSource* active = &real_keyboard;

}  // namespace

void set_input_source(const InputSource* source) { active = source ? source : &real_keyboard; }
const InputSource* input_source() { return active; }

bool key_down(int scancode) { return active->key_down(scancode); }
void wait_poll() { active->idle(); }
void pass_poll()
{
    if (active->pass_poll)
        active->pass_poll();
}
bool key_char_ready() { return active->char_ready(); }
int read_key_char() { return active->read_char(); }
void clear_key_chars() { active->clear_chars(); }

void wait_key_release(int scancode)
{
    while (key_down(scancode))
        wait_poll();
}
