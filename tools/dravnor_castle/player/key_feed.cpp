// The player program's keyboard, answering the game's polls from a queue of key sets: the
// scripted keyboard, its waits answered by the queue.
#include "player/key_feed.h"

#include <allegro.h>

#include "devices/input.h"
#include "devices/stand_in_keys.h"

namespace {

constexpr int STARVED_AFTER = 10000;

std::deque<std::vector<int>> queued;
bool silent = false;
long empty_polls = 0;

void feed_wait_poll()
{
    if (queued.empty()) {
        key_script.hold_only({});
        // A wait with nothing left to answer it: let go with ESC and N, which close every box.
        if (++empty_polls > STARVED_AFTER)
            key_script.hold_only({KEY_ESC, KEY_N});
        return;
    }
    empty_polls = 0;
    key_script.hold_only(queued.front());
    queued.pop_front();
}

// While silent, the game's keyboard is nobody's instead of the source in use (the feed, or
// a recording laid over it), so that rules run on a copy of the game leave no poll behind.
const InputSource* before_silence = nullptr;

}  // namespace

void install_key_feed()
{
    key_script.clear();
    queued.clear();
    silent = false;
    before_silence = nullptr;
    empty_polls = 0;
    use_scripted_keys(feed_wait_poll);
}

void feed_hold(const std::vector<int>& keys)
{
    key_script.hold_only(keys);
    queued.clear();
    empty_polls = 0;
}

void feed_then(const std::vector<std::vector<int>>& sets)
{
    for (const auto& s : sets)
        queued.push_back(s);
}

void feed_type(const std::string& text) { key_script.type(text); }

void feed_silent(bool on)
{
    if (on == silent)
        return;
    silent = on;
    if (on) {
        before_silence = input_source();
        set_input_source(&no_keys);
    } else {
        set_input_source(before_silence);
    }
}

bool feed_starved() { return empty_polls > STARVED_AFTER; }

long feed_polls() { return key_script.now; }
