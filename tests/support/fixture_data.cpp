// The fixture resource file.
#include "support/fixture_data.h"

#include <allegro.h>
#include <cstring>

#include "display/resources.h"
#include "state/game_state.h"

namespace {

constexpr int FIXTURE_OBJECTS = 116;  // 0..89 and the tiles of 'a'..'z'

DATAFILE fixture[FIXTURE_OBJECTS + 1];
bool built = false;

BITMAP* solid(int w, int h, int colour)
{
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

// A sprite: mask colour around a solid 16 x 16 square in the middle.
BITMAP* sprite(int w, int h, int colour)
{
    BITMAP* b = solid(w, h, makecol(255, 0, 255));
    for (int y = 0; y < h; y += 32)
        rectfill(b, 8, y + 8, 23, y + 23, colour);
    return b;
}

void build_fixture()
{
    for (int i = 0; i < FIXTURE_OBJECTS; ++i) {
        DATAFILE& d = fixture[i];
        std::memset(&d, 0, sizeof d);
        if (i == OBJ_FONT) {
            d.type = DAT_FONT;
            d.dat = font;
            continue;
        }
        d.type = DAT_BITMAP;
        if (i == OBJ_PLAYER_SHEET) {
            // Each walk frame of the player has its own colour, frame n at rows 32n..32n+31.
            BITMAP* b = solid(TILE, TILE * 8, makecol(255, 0, 255));
            for (int f = 0; f < 8; ++f)
                rectfill(b, 8, 32 * f + 8, 23, 32 * f + 23, makecol(200, 10 * f, 0));
            d.dat = b;
        } else if (i >= OBJ_FIRST_ICON && i < OBJ_FONT) {
            d.dat = sprite(TILE, TILE, fixture_colour(i));
        } else {
            d.dat = solid(TILE, TILE, fixture_colour(i));
        }
    }
    fixture[FIXTURE_OBJECTS].type = DAT_END;
}

}  // namespace

int fixture_colour(int object)
{
    return makecol(16 + (object * 37) % 200, 16 + (object * 91) % 200, 40 + (object * 53) % 200);
}

DATAFILE* fixture_datafile()
{
    if (!built) {
        build_fixture();
        built = true;
    }
    return fixture;
}
