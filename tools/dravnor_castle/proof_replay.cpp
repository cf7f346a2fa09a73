// The headless replay of a proof, pass by pass through the main loop's own pass.
#include "proof_replay.h"

#include "player/key_feed.h"
#include "player/planner.h"
#include "castle/castle_bytes.h"
#include "devices/random.h"
#include "devices/recording.h"
#include "devices/recording_file.h"
#include "display/boxes.h"
#include "display/resources.h"
#include "persist/score.h"
#include "shell/fresh_start.h"
#include "shell/main_loop.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "world/castle_file.h"

namespace {
// Runs one recorded game without a display and reports how it ended. The castle is loaded into the
// global state, the recording drives run_pass until the game ends, the recording runs out or this
// bound is hit, and the results are then read from what the last pass left in the globals.
constexpr int MOST_PASSES = 100000;
}

ReplayEnd replay_proof(const castlec::Castle& c, const std::string& path)
{
    ReplayEnd end;
    reset_all_modules();
    // This first load fills castle.identity, which read_recording_file needs below.
    end.fault = load_castle_bytes(castlec::castle_bytes(c), castlec::record_bytes(c));
    if (!end.fault.empty())
        return end;
    Recording rec;
    end.fault = read_recording_file(path.c_str(), castle.identity, rec);
    if (!end.fault.empty())
        return end;
    install_key_feed();
    begin_replay(rec, true);
    seed_random(recording_seed(0));
    end.fault = load_castle_bytes(castlec::castle_bytes(c), castlec::record_bytes(c));
    if (!end.fault.empty()) {
        end_replay();
        return end;
    }
    start_new_game();
    enter_player_name();
    show_intro();
    bool ended = false;
    while (!ended && replaying() && end.passes < MOST_PASSES) {
        ended = run_pass();
        ++end.passes;
    }
    // Asked before end_replay, while the replay's state still stands. A game that ends on the pass
    // that uses up the recording is still a fault.
    const bool still = replaying();
    end_replay();
    if (!ended || !still) {
        end.fault = ended ? "the recording ran out before the end box" : "the game did not end";
        return end;
    }
    // Reached only by a finished game, so a faulted result keeps zero treasures and score.
    end.escaped = decide_outcome() == OUTCOME_ESCAPED;
    end.treasures = treasures_collected();
    end.score = compute_score();
    return end;
}
