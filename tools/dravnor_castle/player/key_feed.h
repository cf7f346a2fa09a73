// The keyboard the player program holds: a set of keys for each pass, then one set per poll
// of the waits inside the pass (chooser, release waits), and the characters it types.
#pragma once

#include <deque>
#include <string>
#include <vector>

// Installs the feed as the game's input source; all keys up, nothing typed.
void install_key_feed();

// Keys held from now until the next poll of a wait.
void feed_hold(const std::vector<int>& keys);
// Key sets for the polls that follow, one each; after the last one every key is up.
void feed_then(const std::vector<std::vector<int>>& polls);
void feed_type(const std::string& text);

// While silent, no key is held and polls pass without a trace: the rules can be run on a
// copy of the game without the feed, or a recording laid over it, moving on.
void feed_silent(bool silent);

// Polls seen in a row with nothing left to give; a wait that never ends trips this.
bool feed_starved();
long feed_polls();
