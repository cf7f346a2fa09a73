// Key polling through the library's key array, or through a source a test installs.
#include "devices/input.h"

#include <allegro.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "devices/clock.h"

namespace {

bool real_key_down(int scancode) { return key[scancode] != 0; }

// Key presses and releases counted by the library's keyboard handler, on its own thread.
std::mutex key_event_lock;
std::condition_variable key_event_signal;
unsigned key_events = 0;        // guarded by key_event_lock
unsigned key_events_seen = 0;   // the count when the game thread last went on polling
bool watching_keys = false;

void on_key_event(int)
{
    {
        std::lock_guard<std::mutex> hold(key_event_lock);
        ++key_events;
    }
    key_event_signal.notify_one();
}

// Between two polls a waiting loop sleeps until a key goes down or up, or for at most
// WAIT_POLL_MS: a change is answered at once, and the sleeps cost next to nothing.
void real_idle()
{
    if (!watching_keys && keyboard_driver) {
        keyboard_lowlevel_callback = on_key_event;
        watching_keys = true;
    }
    if (!watching_keys) {
        pace(WAIT_POLL_MS);
        return;
    }
    std::unique_lock<std::mutex> hold(key_event_lock);
    const bool changed = key_event_signal.wait_for(hold, std::chrono::milliseconds(WAIT_POLL_MS),
                                                   [] { return key_events != key_events_seen; });
    key_events_seen = key_events;
    hold.unlock();
    // The handler tells of a key before the typed character reaches the key buffer.
    if (changed)
        rest(1);
}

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
