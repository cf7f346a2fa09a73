// The facts that keep rooms, items or the way out beyond reach, the cause that blocks the most
// first, each with a one-line fix found by trying small changes (an exit added, walls taken
// out, an item moved) and checked by walking the castle again with the fix in place.
#pragma once

#include <string>
#include <vector>

#include "castle/castle_model.h"
#include "castle_proof.h"

// The blocking facts of a castle that compiles. With `won` false and nothing out of the walk's
// reach, the player program's own failure is looked into (the Sword moved to the start).
// `fixed` is the castle with every fix found in place.
// `play_note`: the player program's last word, when it did not escape; `unharmed`: the
// monsters it fought whose hit points never fell (its blows fell on another of their room).
std::vector<BlockingFact> blocking_facts(const castlec::Castle& castle, bool won, castlec::Castle& fixed,
                                         const std::string& play_note = "", const std::vector<int>& unharmed = {});
