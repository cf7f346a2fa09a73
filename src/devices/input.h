// The keyboard as the game sees it: held keys, the pause between polls, typed characters.
// The real keyboard is the default; tests install a scripted source instead.
#pragma once

#include <allegro.h>

struct InputSource {
    bool (*key_down)(int scancode);
    void (*idle)();  // called between two polls of a waiting loop
    bool (*char_ready)();
    int (*read_char)();  // the character code of the next typed key
    void (*clear_chars)();
    void (*pass_poll)();  // the poll that starts a pass; nullptr: keys are read live
};

// The window speaks through two keys no keyboard sends: the close button, and the window
// losing the focus. Each shows down from the poll after it happened through the first
// pass poll after that, so a recording keeps them like any key. The close button's press is
// taken by whoever answers it: a box (its answer, WINDOW_CLOSED, goes up to the main loop) or
// the main loop's quit question.
constexpr int KEY_WINDOW_CLOSE = KEY_UNKNOWN8;
constexpr int KEY_FOCUS_LOST = KEY_UNKNOWN7;

void set_input_source(const InputSource* source);  // nullptr: the real keyboard
const InputSource* input_source();                 // the source in use

// The real keyboard: from now on the library's key handler and the window's close button
// and focus feed the polls. Needs the keyboard and a window.
void start_keyboard_edge();

// What the real keyboard's handlers feed in (a test may feed it too): a key code as the
// library's low-level callback gives it (the scancode, 0x80 added when released), and a
// window key that happened.
void edge_key_event(int code);
void edge_window_event(int window_key);

bool key_down(int scancode);
void wait_poll();
// Starts a pass of the main loop: a source that samples the keyboard takes a fresh sample.
void pass_poll();
bool key_char_ready();
int read_key_char();
void clear_key_chars();

// Polls until the key is no longer held.
void wait_key_release(int scancode);

// Once per press: true when the key is down and this press has not been taken yet, and
// takes it. A taken key counts again only after a poll has seen it up.
bool key_pressed(int scancode);
// Down and not taken, without taking it.
bool key_fresh(int scancode);
// Takes the present press of the key, if it is down: a key that closed a box.
void take_key(int scancode);
// Forgets every taken press (a new scene of a harness).
void forget_taken_keys();
// The keyboard as a new game finds it: no key held, latched, polled or taken, no window key
// waiting. The real keyboard stays wired up (start_keyboard_edge).
void reset_input();

// For the tests: the real keyboard's handlers taken off the library, and the real keyboard
// the source in use (not yet wired up: start_keyboard_edge).
void reset_keyboard_wiring();
