// The player program's keyboard, answering the game's polls from a queue of key sets.
#include "autoplay/key_feed.h"

#include <allegro.h>

#include "devices/input.h"

namespace {

constexpr int STARVED_AFTER = 10000;

bool held[KEY_MAX];
std::deque<std::vector<int>> queued;
std::deque<int> typed;
bool silent = false;
long polls = 0;
long empty_polls = 0;

void set_held(const std::vector<int>& keys)
{
    for (bool& k : held)
        k = false;
    for (int k : keys)
        if (k > 0 && k < KEY_MAX)
            held[k] = true;
}

bool feed_key_down(int scancode) { return !silent && scancode > 0 && scancode < KEY_MAX && held[scancode]; }

void feed_idle()
{
    if (silent)
        return;
    ++polls;
    if (queued.empty()) {
        set_held({});
        // A wait with nothing left to answer it: let go with ESC and N, which close every box.
        if (++empty_polls > STARVED_AFTER)
            set_held({KEY_ESC, KEY_N});
        return;
    }
    empty_polls = 0;
    set_held(queued.front());
    queued.pop_front();
}

bool feed_char_ready() { return !silent && !typed.empty(); }

int feed_read_char()
{
    if (typed.empty())
        return 0;
    const int c = typed.front();
    typed.pop_front();
    return c;
}

void feed_clear() {}

const InputSource feed = {feed_key_down, feed_idle, feed_char_ready, feed_read_char, feed_clear, nullptr};

// While silent, the game's keyboard is this instead of the source in use (the feed, or a
// recording laid over it), so that rules run on a copy of the game leave no poll behind.
bool no_key(int) { return false; }
void no_op() {}
bool no_char() { return false; }
int zero() { return 0; }
const InputSource silence = {no_key, no_op, no_char, zero, no_op, nullptr};
const InputSource* before_silence = nullptr;

}  // namespace

void install_key_feed()
{
    set_held({});
    queued.clear();
    typed.clear();
    silent = false;
    before_silence = nullptr;
    polls = 0;
    empty_polls = 0;
    set_input_source(&feed);
}

void feed_hold(const std::vector<int>& keys)
{
    set_held(keys);
    queued.clear();
    empty_polls = 0;
}

void feed_then(const std::vector<std::vector<int>>& sets)
{
    for (const auto& s : sets)
        queued.push_back(s);
}

void feed_type(const std::string& text)
{
    for (char c : text)
        typed.push_back(static_cast<unsigned char>(c));
}

void feed_silent(bool on)
{
    if (on == silent)
        return;
    silent = on;
    if (on) {
        before_silence = input_source();
        set_input_source(&silence);
    } else {
        set_input_source(before_silence);
    }
}

bool feed_starved() { return empty_polls > STARVED_AFTER; }

long feed_polls() { return polls; }
