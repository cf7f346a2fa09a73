// Fuzz target of the high-score reader: whatever hiscore.dat holds, the holder's name ends
// within its 20 bytes and shows in the game font, or the defaults are taken.
#include <cstring>

#include "fuzz_fixture.h"
#include "persist/high_score.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_to_new_game();
    // Left over from before: no NUL, nothing printable, so a field the reader misses shows.
    std::memset(game.high_score_name, 1, sizeof game.high_score_name);
    game.high_score = -7;
    read_high_score(write_input_file(data, size).c_str());

    const char* name = game.high_score_name;
    const void* end = std::memchr(name, '\0', sizeof game.high_score_name);
    require(end != nullptr, "the holder's name does not end within its 20 bytes");
    for (const char* c = name; *c; ++c)
        require(*c >= ' ' && *c <= '~', "the holder's name holds a byte the font cannot show");
    return 0;
}
