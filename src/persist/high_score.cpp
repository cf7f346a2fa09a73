// "hiscore.dat": a packed stream of the 20 bytes of the holder's name and the score as a
// signed 32-bit little-endian number.
#include "persist/high_score.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "state/game_state.h"

namespace {

constexpr int NAME_BYTES = sizeof(game.high_score_name);

void set_default()
{
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "%s", "Sir Gorvil");
    game.high_score = 121;
}

}  // namespace

void read_high_score(const char* filename)
{
    set_default();
    if (!exists(filename))
        return;
    PACKFILE* f = pack_fopen(filename, "rp");
    if (!f)
        return;
    char name[NAME_BYTES];
    bool complete = true;
    for (int i = 0; i < NAME_BYTES && complete; ++i) {
        const int c = pack_getc(f);
        complete = (c != EOF);
        name[i] = static_cast<char>(c);
    }
    // The score's four bytes are read one by one so that a short file is noticed.
    uint32_t score = 0;
    for (int i = 0; i < 4 && complete; ++i) {
        const int c = pack_getc(f);
        complete = (c != EOF);
        score |= static_cast<uint32_t>(c & 0xff) << (8 * i);
    }
    pack_fclose(f);
    if (!complete)
        return;
    name[NAME_BYTES - 1] = '\0';
    std::memcpy(game.high_score_name, name, NAME_BYTES);
    game.high_score = static_cast<int32_t>(score);
}

bool write_high_score(const char* filename)
{
    PACKFILE* f = pack_fopen(filename, "wp");
    if (!f)
        return false;
    for (int i = 0; i < NAME_BYTES; ++i)
        pack_putc(game.high_score_name[i], f);
    pack_iputl(game.high_score, f);
    return pack_fclose(f) == 0;
}
