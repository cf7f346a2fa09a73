// Fuzz target of the saved-game reader: each input is tried as the whole dravnor.sav and as
// its unpacked stream, through the functions the game loads with.
#include <cstring>
#include <vector>

#include "fuzz_fixture.h"
#include "support/fixture_data.h"
#include "display/resources.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "state/game_state.h"
#include "support/save_property.h"

namespace {

GameState before, fresh;
SavedGame saved;

bool game_unchanged() { return std::memcmp(&game, &before, sizeof game) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    fresh = game;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file as the game reads it.
    reset_to_new_game();
    std::memcpy(&before, &game, sizeof game);
    if (!load_saved_game_file(write_input_file(data, size).c_str()))
        require(game_unchanged(), "a refused saved game changed the running game");
    else
        require(game_invariant_fault().empty(), "a loaded saved game breaks the game's invariants");

    // The bytes as the unpacked stream.
    reset_to_new_game();
    std::memcpy(&before, &game, sizeof game);
    const std::vector<uint8_t> stream(data, data + size);
    if (!parse_saved_game(stream, saved)) {
        require(size != SAVE_STREAM_BYTES, "a stream of the right length was not split");
        return 0;
    }
    require(size == SAVE_STREAM_BYTES, "a stream of the wrong length was split");
    if (saved_game_fault(saved))
        return 0;
    apply_saved_game(saved);
    require(saved_game_stream() == stream, "an accepted stream does not save back as it was");
    // A game play can reach: the invariants hold, and it saves and loads back as it is.
    require(game_invariant_fault().empty(), "an accepted stream breaks the game's invariants");
    require(save_round_trip_fault(fresh).empty(), "an accepted stream does not load back into a new game");
    return 0;
}
