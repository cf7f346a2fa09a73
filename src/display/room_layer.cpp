// The room layer. What it was drawn from is kept beside it and compared with the game
// before every frame: a few hundred bytes, so no rule has to say when a tile changed.
#include "display/room_layer.h"

#include <algorithm>
#include <allegro.h>
#include <cstring>

#include "devices/presenter.h"
#include "display/room_picture.h"
#include "state/game_state.h"

namespace {

// Everything the layer is drawn from.
struct LayerSource {
    int32_t room;
    int32_t w, h;
    char tiles[ROOM_ROWS][ROOM_COLS + 1];
    char text[TEXT_LINES][TEXT_WIDTH];
    int32_t sprites[ITEM_COUNT];
    const DATAFILE* datafile;
    const FONT* font;
};

struct Rect {
    int x, y, w, h;
};

// More than a frame ever draws (a monster draws three, an item two); beyond it, the next
// frame starts from the whole layer.
constexpr int MAX_RECTS = 96;

BITMAP* layer = nullptr;
LayerSource drawn_from;
LayerSource wanted;
unsigned draws = 0;

// The frame in the making, and what the last one drew over.
const BITMAP* frame_target = nullptr;
Rect drawn[MAX_RECTS];
int drawn_count = 0;
bool drawn_overflow = false;
unsigned layer_of_frame = 0;  // draws when the frame started
bool presented = false;       // the frame went to the display, and nothing was drawn there since
unsigned presented_changes = 0;
// What the frame in the making changes against the last one: what that one drew over (put
// back now) and what this one draws over. Unknown (the whole frame) when it started from the
// whole layer.
DisplayArea changed[2 * MAX_RECTS];
int changed_count = 0;
bool changed_known = false;

void read_layer_source(LayerSource& s, int w, int h)
{
    std::memset(&s, 0, sizeof s);  // the padding too: sources are compared byte for byte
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

bool overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

BITMAP* current_room_layer(int w, int h)
{
    read_layer_source(wanted, w, h);
    if (layer && std::memcmp(&wanted, &drawn_from, sizeof wanted) == 0)
        return layer;
    if (layer && (layer->w != w || layer->h != h)) {
        destroy_bitmap(layer);
        layer = nullptr;
    }
    if (!layer)
        layer = create_bitmap(w, h);
    if (!layer)
        return nullptr;
    clear_to_color(layer, makecol(0, 0, 0));
    draw_room(layer);
    draw_help(layer);
    std::memcpy(&drawn_from, &wanted, sizeof wanted);
    ++draws;
    return layer;
}

bool start_frame_from_layer(BITMAP* target)
{
    BITMAP* l = current_room_layer(target->w, target->h);
    if (!l) {
        frame_target = nullptr;
        changed_known = false;
        return false;
    }
    const bool only_drawn = target == frame_target && layer_of_frame == draws && !drawn_overflow && presented &&
                            presented_changes == display_changes();
    changed_count = 0;
    changed_known = only_drawn;
    if (only_drawn)
        for (int i = 0; i < drawn_count; ++i) {
            blit(l, target, drawn[i].x, drawn[i].y, drawn[i].x, drawn[i].y, drawn[i].w, drawn[i].h);
            changed[changed_count++] = {drawn[i].x, drawn[i].y, drawn[i].w, drawn[i].h};
        }
    else
        blit(l, target, 0, 0, 0, 0, target->w, target->h);
    frame_target = target;
    layer_of_frame = draws;
    drawn_count = 0;
    drawn_overflow = false;
    presented = false;
    return true;
}

void note_drawn_over(const BITMAP* target, int x, int y, int w, int h)
{
    if (!frame_target || target != frame_target)
        return;
    // Clipped to the frame, as the drawing is.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, target->w), y1 = std::min(y + h, target->h);
    if (x1 <= x0 || y1 <= y0)
        return;
    if (drawn_count == MAX_RECTS) {
        drawn_overflow = true;
        changed_known = false;
        return;
    }
    drawn[drawn_count++] = {x0, y0, x1 - x0, y1 - y0};
    changed[changed_count++] = {x0, y0, x1 - x0, y1 - y0};
}

bool frame_changed_areas(const BITMAP* target, const DisplayArea** areas, int* count)
{
    if (!changed_known || target != frame_target)
        return false;
    *areas = changed;
    *count = changed_count;
    return true;
}

bool frame_drew_over(int x, int y, int w, int h)
{
    const Rect r = {x, y, w, h};
    for (int i = 0; i < drawn_count; ++i)
        if (overlap(drawn[i], r))
            return true;
    return drawn_overflow;
}

void note_frame_presented()
{
    presented = frame_target != nullptr;
    presented_changes = display_changes();
}

unsigned room_layer_draws() { return draws; }

void release_room_layer()
{
    if (layer)
        destroy_bitmap(layer);
    layer = nullptr;
    frame_target = nullptr;
    presented = false;
    drawn_count = 0;
    changed_known = false;
}
