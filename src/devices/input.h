// The keyboard as the game sees it: held keys, the pause between polls, typed characters.
// The real keyboard is the default; tests install a scripted source instead.
#pragma once

struct InputSource {
    bool (*key_down)(int scancode);
    void (*idle)();              // called between two polls of a waiting loop
    bool (*char_ready)();
    int (*read_char)();          // the character code of the next typed key
    void (*clear_chars)();
};

void set_input_source(const InputSource* source);   // nullptr: the real keyboard

bool key_down(int scancode);
void wait_poll();
bool key_char_ready();
int read_key_char();
void clear_key_chars();

// Polls until the key is no longer held.
void wait_key_release(int scancode);
