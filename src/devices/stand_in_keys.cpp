// The stand-in keyboards: nobody's, and a script's.
#include "devices/stand_in_keys.h"

#include <algorithm>

namespace {

// Two keyboards in the shape of an InputSource: one that reports no key and no character, and one
// that answers from key_script, whose clock `now` moves on by one at each idle call.
bool no_key_down(int) { return false; }
void no_wait() {}
bool no_char_ready() { return false; }
int no_char() { return 0; }

void (*script_poll_hook)() = nullptr;

bool script_key_down(int key) { return key_script.down(key); }

void script_idle()
{
    // Counted before the hook runs, so the hook sees the new poll and can change the script for
    // it.
    ++key_script.now;
    if (script_poll_hook)
        script_poll_hook();
}

bool script_char_ready() { return !key_script.chars.empty(); }

int script_read_char()
{
    if (key_script.chars.empty())
        return 0;
    const int c = key_script.chars.front();
    key_script.chars.erase(key_script.chars.begin());
    return c;
}

}  // namespace

const InputSource no_keys = {no_key_down, no_wait, no_char_ready, no_char, no_wait, nullptr};

KeyScript key_script;

// no_wait also fills the clear_chars slot, so clearing the buffer leaves the script's typed
// characters queued.
const InputSource scripted_keys = {script_key_down, script_idle, script_char_ready, script_read_char, no_wait, nullptr};

void KeyScript::hold_only(const std::vector<int>& keys)
{
    holds.clear();
    for (int k : keys)
        hold(k, now);
}

void KeyScript::type(const std::string& text)
{
    // Through unsigned char, so byte 0xE9 is read back as 233, not -23 where char is signed.
    for (char c : text)
        chars.push_back(static_cast<unsigned char>(c));
}

bool KeyScript::down(int key) const
{
    // The end is exclusive: from 3 until 5 is down at 3 and 4.
    return std::any_of(holds.begin(), holds.end(),
                       [&](const Hold& h) { return h.key == key && now >= h.from && now < h.until; });
}

bool KeyScript::any_down() const
{
    return std::any_of(holds.begin(), holds.end(), [&](const Hold& h) { return now >= h.from && now < h.until; });
}

void KeyScript::clear()
{
    holds.clear();
    chars.clear();
    now = 0;
}

void use_scripted_keys(void (*on_wait_poll)())
{
    // Replaces the earlier hook (nullptr for none); key_script keeps its holds, characters and
    // count.
    script_poll_hook = on_wait_poll;
    set_input_source(&scripted_keys);
}
