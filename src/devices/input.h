// The keyboard as the game sees it: held keys, the pause between polls, typed characters.
// The real keyboard is the default; tests install a scripted source instead.
#pragma once

struct InputSource {
    bool (*key_down)(int scancode);
    void (*idle)();              // called between two polls of a waiting loop
    bool (*char_ready)();
    int (*read_char)();          // the character code of the next typed key
    void (*clear_chars)();
    void (*pass_poll)();         // the poll that starts a pass; nullptr: keys are read live
};

void set_input_source(const InputSource* source);   // nullptr: the real keyboard
const InputSource* input_source();                  // the source in use

bool key_down(int scancode);
void wait_poll();
// Starts a pass of the main loop: a source that samples the keyboard takes a fresh sample.
void pass_poll();
bool key_char_ready();
int read_key_char();
void clear_key_chars();

// Polls until the key is no longer held.
void wait_key_release(int scancode);
