// Fuzz target of the resource file's loading: any data.dat is either refused with a reason,
// the game's pictures and font left as they were, or walked, loaded by the library and
// checked whole. The input is the file's stream, stored as a packed file of the library's own
// (one starting "slh" is taken as a whole packed file), so that the fuzzer works on objects.
#include <allegro.h>

#include <cstring>
#include <vector>

#include "display/resources.h"
#include "fuzz_fixture.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    if (size < 3 || std::memcmp(data, "slh", 3) != 0)
        file = {'s', 'l', 'h', '.'};
    file.insert(file.end(), data, data + size);
    DATAFILE* const datafile = game.datafile;
    FONT* const game_font = game.game_font;
    const std::string why = load_resources(write_input_file(file.data(), file.size()));
    if (!why.empty()) {
        require(game.datafile == datafile && game.game_font == game_font, "a refused resource file changed the game's");
        return 0;
    }
    require(game.datafile != datafile && game.game_font != nullptr, "a loaded resource file is not the game's");
    unload_datafile(game.datafile);
    game.datafile = datafile;
    game.game_font = game_font;
    return 0;
}
