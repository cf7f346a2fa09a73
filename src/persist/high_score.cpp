// "hiscore.dat": a packed stream of the 20 bytes of the holder's name and the score as a
// signed 32-bit little-endian number.
#include "persist/high_score.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "persist/packed_file.h"
#include "state/game_state.h"

namespace {

constexpr int NAME_BYTES = sizeof(game.high_score_name);
constexpr size_t FILE_BYTES = NAME_BYTES + 4;

void set_default()
{
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "%s", "Sir Gorvil");
    game.high_score = 121;
}

// The game font holds the printable ASCII characters only.
bool name_shows(const char* name)
{
    for (const char* c = name; *c; ++c)
        if (*c < ' ' || *c > '~')
            return false;
    return true;
}

}  // namespace

void read_high_score(const char* filename)
{
    set_default();
    std::vector<uint8_t> bytes;
    if (!read_packed_file(filename, FILE_BYTES, bytes) || bytes.size() != FILE_BYTES)
        return;
    char name[NAME_BYTES];
    std::memcpy(name, bytes.data(), NAME_BYTES);
    name[NAME_BYTES - 1] = '\0';
    if (!name_shows(name))
        return;
    uint32_t score = 0;
    for (int i = 0; i < 4; ++i)
        score |= static_cast<uint32_t>(bytes[NAME_BYTES + i]) << (8 * i);
    std::memcpy(game.high_score_name, name, NAME_BYTES);
    game.high_score = static_cast<int32_t>(score);
}

bool write_high_score(const char* filename)
{
    std::vector<uint8_t> bytes(game.high_score_name, game.high_score_name + NAME_BYTES);
    const uint32_t score = static_cast<uint32_t>(game.high_score);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(score >> (8 * i)));
    return write_packed_file_safely(filename, bytes);
}
