// Fuzz target of the castle loader: any dravnor.dat either loads whole or leaves the rooms as
// they were, and the tile check runs on whatever loaded.
#include <cstring>

#include "display/resources.h"
#include "fuzz_fixture.h"
#include "support/fixture_data.h"
#include "state/game_state.h"
#include "world/castle_file.h"

namespace {

Room rooms_before[ROOM_COUNT];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_to_new_game();
    std::memcpy(rooms_before, game.rooms, sizeof game.rooms);
    const std::string why = load_castle(write_input_file(data, size).c_str());
    if (!why.empty()) {
        require(std::memcmp(rooms_before, game.rooms, sizeof game.rooms) == 0, "a refused castle changed the rooms");
        return 0;
    }
    for (const Room& room : game.rooms) {
        require(room.visited == 0, "a loaded castle left a room visited");
        for (const auto& row : room.tiles)
            require(row[ROOM_COLS] == '\0', "a tile row does not end after its 25 tiles");
    }
    check_castle_tiles(fixture_datafile());
    return 0;
}
