// The room layer. What it was drawn from is kept beside it and compared with the game
// before every frame: a few hundred bytes, so no rule has to say when a tile changed.
#include "display/room_layer.h"

#include <allegro.h>
#include <cstring>

#include "display/screen.h"
#include "state/game_state.h"

namespace {

// Everything draw_room reads.
struct LayerSource {
    int32_t room;
    int32_t w, h;
    char tiles[ROOM_ROWS][ROOM_COLS + 1];
    char text[TEXT_LINES][TEXT_WIDTH];
    int32_t sprites[ITEM_COUNT];
    const DATAFILE* datafile;
    const FONT* font;
};

BITMAP* layer = nullptr;
LayerSource drawn_from;
LayerSource wanted;
unsigned draws = 0;

void read_source(LayerSource& s, int w, int h)
{
    std::memset(&s, 0, sizeof s);   // the padding too: sources are compared byte for byte
    const Room& room = current_room_record();
    s.room = game.current_room;
    s.w = w;
    s.h = h;
    std::memcpy(s.tiles, room.tiles, sizeof s.tiles);
    std::memcpy(s.text, room.text, sizeof s.text);
    for (int i = 0; i < ITEM_COUNT; ++i)
        s.sprites[i] = game.items[i].sprite;
    s.datafile = game.datafile;
    s.font = game.game_font;
}

}  // namespace

BITMAP* current_room_layer(int w, int h)
{
    read_source(wanted, w, h);
    if (layer && std::memcmp(&wanted, &drawn_from, sizeof wanted) == 0)
        return layer;
    if (layer && (layer->w != w || layer->h != h))
        release_room_layer();
    if (!layer)
        layer = create_bitmap(w, h);
    if (!layer)
        return nullptr;
    clear_to_color(layer, makecol(0, 0, 0));
    draw_room(layer);
    std::memcpy(&drawn_from, &wanted, sizeof wanted);
    ++draws;
    return layer;
}

unsigned room_layer_draws() { return draws; }

void release_room_layer()
{
    if (layer)
        destroy_bitmap(layer);
    layer = nullptr;
}
