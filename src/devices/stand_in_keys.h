// Keyboards that stand in for the real one where nobody plays: the headless tests, the
// harnesses and the build-time tools install one of these with set_input_source.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "devices/input.h"

// The keyboard nobody touches: no key is ever down, nothing is typed, and a wait's poll
// passes at once.
extern const InputSource no_keys;

// Keys held by a script against the count of the waits' polls: the count grows by one at
// every poll of a wait (a box, the chooser, a key release), never at the poll that starts
// a pass.
struct KeyScript {
    struct Hold {
        int key, from, until;
    };
    std::vector<Hold> holds;
    std::vector<int> chars;  // typed and not yet read, the next first
    int now = 0;

    // The key is down for polls from <= now < until.
    void hold(int key, int from = 0, int until = INT_MAX) { holds.push_back({key, from, until}); }
    // Exactly these keys down from this poll on; every other hold is dropped.
    void hold_only(const std::vector<int>& keys);
    void type(const std::string& text);
    bool down(int key) const;
    bool any_down() const;
    // Every key up, nothing typed, the count back at 0; presses taken stay taken.
    void clear();
};

// What the scripted keyboard plays.
extern KeyScript key_script;

// The scripted keyboard: the keys and characters of key_script. Reading a character when
// none is typed gives 0; clearing the typed characters keeps them (a script types ahead).
extern const InputSource scripted_keys;

// Installs the scripted keyboard; on_wait_poll (may be nullptr) is called at every poll of a
// wait once key_script.now has grown, so a harness can change what is held.
void use_scripted_keys(void (*on_wait_poll)() = nullptr);
