// Key polling through the keyboard edge, or through a source a test installs.
//
// The real keyboard is kept from the library's low-level key callback, not from its key
// array: every press since the last poll is latched, so a key pressed and released between
// two polls counts as down at the next poll (once), and what a poll saw is what the game
// reads until the next one. Both Shift keys come as the library reports them: the X11
// driver gives left Shift as KEY_LSHIFT and right Shift as KEY_RSHIFT.
#include "devices/input.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "devices/clock.h"
#include "devices/desktop.h"
#include "devices/display_mode.h"
#include "devices/ending.h"

namespace {

bool is_window_key(int k) { return k == KEY_WINDOW_CLOSE || k == KEY_FOCUS_LOST; }

// Written by the library's threads (keys, close button, focus), read at the polls; every
// field is guarded by key_event_lock.
struct KeyEdge {
    unsigned events = 0;              // grows at every key or window event
    bool held[KEY_MAX] = {};          // as the last key event left it
    bool latched[KEY_MAX] = {};       // went down since the last poll
    bool window_event[KEY_MAX] = {};  // the window keys, until a pass poll has shown them
};

// The game thread's own: what the polls saw and what the game made of it.
struct KeyPolls {
    bool polled[KEY_MAX] = {};  // what the last poll saw
    bool taken[KEY_MAX] = {};   // pressed and answered: counts again once seen up
    unsigned events_seen = 0;   // key_edge.events when the game thread last went on polling
};

std::mutex key_event_lock;
std::condition_variable key_event_signal;
extern const InputSource real_keyboard;

// Where the game's keys come from, as the run wired it.
struct KeyboardWiring {
    const InputSource* active = &real_keyboard;
    bool edge_started = false;  // the real keyboard is wired up to the library's handlers
    // The library told of a focus lost: the game's thread asks the server whether the focus
    // really left (a manager's shortcut grabs the keyboard and leaves the focus where it is).
    std::atomic<bool> focus_in_doubt{false};
};

KeyEdge key_edge;
KeyPolls key_polls;
KeyboardWiring keyboard_wiring;

void wake_waits()
{
    ++key_edge.events;
    key_event_signal.notify_one();
}

// F11 and Alt+Enter switch between the whole screen and a window. They are the display's,
// never the game's: they do not reach the polls (nor a recording), and Alt+Enter's ENTER
// closes no box.
bool display_switch_key(int k, bool down)
{
    if (k == KEY_F11)
        return true;
    return k == KEY_ENTER && down && (key_edge.held[KEY_ALT] || key_edge.held[KEY_ALTGR]);
}

bool display_switch_char(int scancode)
{
    return scancode == KEY_F11 || (scancode == KEY_ENTER && (key_shifts & KB_ALT_FLAG));
}

}  // namespace

void edge_key_event(int code)
{
    const int k = code & 0x7f;
    if (k <= 0 || k >= KEY_MAX || is_window_key(k))
        return;
    std::lock_guard<std::mutex> guard(key_event_lock);
    const bool down = (code & 0x80) == 0;
    if (display_switch_key(k, down)) {
        if (down)
            ask_display_switch();
        wake_waits();
        return;
    }
    key_edge.held[k] = down;
    if (down)
        key_edge.latched[k] = true;
    // Ctrl+Alt+End, which other programs of the library take as "end at once", is ESC here:
    // the quit question.
    const bool ctrl = key_edge.held[KEY_LCONTROL] || key_edge.held[KEY_RCONTROL];
    const bool alt = key_edge.held[KEY_ALT] || key_edge.held[KEY_ALTGR];
    if (k == KEY_END && down && ctrl && alt)
        key_edge.latched[KEY_ESC] = true;
    wake_waits();
}

void edge_window_event(int k)
{
    if (!is_window_key(k))
        return;
    std::lock_guard<std::mutex> guard(key_event_lock);
    // The display's own switch takes the focus from one window to another: not the player's.
    if (k == KEY_FOCUS_LOST && focus_moves_with_switch())
        return;
    key_edge.window_event[k] = true;
    wake_waits();
}

namespace {

void on_close_button() { edge_window_event(KEY_WINDOW_CLOSE); }

// The typed characters of the display's keys are dropped: Alt+Enter ends no name.
int drop_display_switch_chars(int key) { return display_switch_char(key >> 8) ? 0 : key; }
void on_focus_lost()
{
    keyboard_wiring.focus_in_doubt = true;
    std::lock_guard<std::mutex> guard(key_event_lock);
    wake_waits();
}

// A focus loss told by the library counts once the focus is seen elsewhere; while the game's
// window keeps it (the manager's own shortcut holds the keyboard) nothing pauses. The
// library's focus-in does not end the doubt: a manager that moves the focus by way of the
// root (fluxbox) gives the window under the pointer a passing one.
void weigh_focus_loss()
{
    // The game's own connection sees every focus out, also one the library takes for no
    // change (it still counts itself out after a passing focus-in it did not take).
    if (take_focus_out())
        keyboard_wiring.focus_in_doubt = true;
    if (!keyboard_wiring.focus_in_doubt || game_keeps_focus())
        return;
    keyboard_wiring.focus_in_doubt = false;
    edge_window_event(KEY_FOCUS_LOST);
}

void sample(bool pass)
{
    std::lock_guard<std::mutex> guard(key_event_lock);
    for (int k = 1; k < KEY_MAX; ++k) {
        if (is_window_key(k)) {
            key_polls.polled[k] = key_edge.window_event[k];
            if (pass)
                key_edge.window_event[k] = false;
        } else {
            key_polls.polled[k] = key_edge.held[k] || key_edge.latched[k];
            key_edge.latched[k] = false;
        }
    }
}

bool real_key_down(int scancode) { return scancode > 0 && scancode < KEY_MAX && key_polls.polled[scancode]; }

// Between two polls a waiting loop sleeps until a key goes down or up, or for at most
// WAIT_POLL_MS: a change is answered at once, and the sleeps cost next to nothing.
void real_idle()
{
    if (!keyboard_wiring.edge_started) {
        pace(WAIT_POLL_MS);
        sample(false);
        return;
    }
    std::unique_lock<std::mutex> guard(key_event_lock);
    const bool changed = key_event_signal.wait_for(guard, std::chrono::milliseconds(WAIT_POLL_MS),
                                                   [] { return key_edge.events != key_polls.events_seen; });
    key_polls.events_seen = key_edge.events;
    guard.unlock();
    // The handler tells of a key before the typed character reaches the key buffer.
    if (changed)
        rest(1);
    sample(false);
}

void real_pass_poll() { sample(true); }

bool real_char_ready() { return keypressed() != 0; }
int real_read_char() { return readkey() & 0xff; }
void real_clear_chars() { clear_keybuf(); }

const InputSource real_keyboard = {real_key_down,  real_idle,        real_char_ready,
                                   real_read_char, real_clear_chars, real_pass_poll};

bool in_range(int k) { return k > 0 && k < KEY_MAX; }

// A taken key is free again once a poll has seen it up.
void free_released_keys()
{
    for (int k = 1; k < KEY_MAX; ++k)
        if (key_polls.taken[k] && !keyboard_wiring.active->key_down(k))
            key_polls.taken[k] = false;
}

}  // namespace

void start_keyboard_edge()
{
    // The library's own Ctrl+Alt+End would end the program at once, losing the score.
    three_finger_flag = FALSE;
    keyboard_lowlevel_callback = edge_key_event;
    keyboard_callback = drop_display_switch_chars;
    set_close_button_callback(on_close_button);
    // The game goes on drawing in the background; losing the focus pauses it.
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, on_focus_lost);
    keyboard_wiring.edge_started = true;
}

void set_input_source(const InputSource* source) { keyboard_wiring.active = source ? source : &real_keyboard; }
const InputSource* input_source() { return keyboard_wiring.active; }

bool key_down(int scancode) { return keyboard_wiring.active->key_down(scancode); }

namespace {

// A focus lost that was noted as a switch began is the switch's too.
void serve_display()
{
    if (!serve_display_requests()) {
        weigh_focus_loss();
        return;
    }
    keyboard_wiring.focus_in_doubt = false;
    take_focus_out();
    std::lock_guard<std::mutex> guard(key_event_lock);
    key_edge.window_event[KEY_FOCUS_LOST] = false;
}

}  // namespace

void wait_poll()
{
    keyboard_wiring.active->idle();
    serve_display();
    free_released_keys();
}

void pass_poll()
{
    serve_display();
    if (keyboard_wiring.active->pass_poll)
        keyboard_wiring.active->pass_poll();
    free_released_keys();
}

bool key_char_ready() { return keyboard_wiring.active->char_ready(); }
int read_key_char() { return keyboard_wiring.active->read_char(); }
void clear_key_chars() { keyboard_wiring.active->clear_chars(); }

void wait_key_release(int scancode)
{
    while (key_down(scancode) && !end_requested())
        wait_poll();
}

bool key_pressed(int scancode)
{
    if (!key_fresh(scancode))
        return false;
    key_polls.taken[scancode] = true;
    return true;
}

bool key_fresh(int scancode) { return in_range(scancode) && !key_polls.taken[scancode] && key_down(scancode); }

void take_key(int scancode)
{
    if (in_range(scancode) && key_down(scancode))
        key_polls.taken[scancode] = true;
}

void forget_taken_keys()
{
    for (bool& t : key_polls.taken)
        t = false;
}

void reset_input()
{
    {
        std::lock_guard<std::mutex> guard(key_event_lock);
        const unsigned events = key_edge.events;
        key_edge = KeyEdge();
        key_edge.events = events;  // a wait under way still sees its count move on
    }
    key_polls = KeyPolls();
    key_polls.events_seen = key_edge.events;
}

void reset_keyboard_wiring()
{
    if (keyboard_wiring.edge_started) {
        keyboard_lowlevel_callback = nullptr;
        keyboard_callback = nullptr;
        set_close_button_callback(nullptr);
        remove_display_switch_callback(on_focus_lost);
        three_finger_flag = TRUE;
    }
    // Field by field: the atomic cannot be assigned whole.
    keyboard_wiring.active = &real_keyboard;
    keyboard_wiring.edge_started = false;
    keyboard_wiring.focus_in_doubt = false;
}
