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

// The layer and what it was drawn from; draws counts its drawings for the tests.
struct RoomLayer {
    BITMAP* bitmap = nullptr;
    LayerSource drawn_from;
    LayerSource wanted;
    unsigned draws = 0;
};

// The frame in the making, and what the last one drew over.
struct FrameDrawing {
    const BITMAP* target = nullptr;
    Rect drawn[MAX_RECTS];
    int drawn_count = 0;
    bool drawn_overflow = false;
    unsigned layer_of_frame = 0;  // the layer's draws when the frame started
    bool presented = false;       // the frame went to the display, and nothing was drawn there since
    unsigned presented_changes = 0;
    // What the frame in the making changes against the last one: what that one drew over (put
    // back now) and what this one draws over. Unknown (the whole frame) when it started from
    // the whole layer.
    DisplayArea changed[2 * MAX_RECTS];
    int changed_count = 0;
    bool changed_known = false;
};

RoomLayer room_layer;
FrameDrawing frame_drawing;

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

bool rects_overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

BITMAP* current_room_layer(int w, int h)
{
    read_layer_source(room_layer.wanted, w, h);
    if (room_layer.bitmap && std::memcmp(&room_layer.wanted, &room_layer.drawn_from, sizeof room_layer.wanted) == 0)
        return room_layer.bitmap;
    if (room_layer.bitmap && (room_layer.bitmap->w != w || room_layer.bitmap->h != h)) {
        destroy_bitmap(room_layer.bitmap);
        room_layer.bitmap = nullptr;
    }
    if (!room_layer.bitmap)
        room_layer.bitmap = create_bitmap(w, h);
    if (!room_layer.bitmap)
        return nullptr;
    clear_to_color(room_layer.bitmap, makecol(0, 0, 0));
    draw_room(room_layer.bitmap);
    draw_help(room_layer.bitmap);
    std::memcpy(&room_layer.drawn_from, &room_layer.wanted, sizeof room_layer.wanted);
    ++room_layer.draws;
    return room_layer.bitmap;
}

bool start_frame_from_layer(BITMAP* target)
{
    BITMAP* l = current_room_layer(target->w, target->h);
    if (!l) {
        frame_drawing.target = nullptr;
        frame_drawing.changed_known = false;
        return false;
    }
    const FrameDrawing& last = frame_drawing;
    const bool only_drawn = target == last.target && last.layer_of_frame == room_layer.draws && !last.drawn_overflow &&
                            last.presented && last.presented_changes == display_changes();
    frame_drawing.changed_count = 0;
    frame_drawing.changed_known = only_drawn;
    if (only_drawn)
        for (int i = 0; i < frame_drawing.drawn_count; ++i) {
            const Rect& d = frame_drawing.drawn[i];
            blit(l, target, d.x, d.y, d.x, d.y, d.w, d.h);
            frame_drawing.changed[frame_drawing.changed_count++] = {d.x, d.y, d.w, d.h};
        }
    else
        blit(l, target, 0, 0, 0, 0, target->w, target->h);
    frame_drawing.target = target;
    frame_drawing.layer_of_frame = room_layer.draws;
    frame_drawing.drawn_count = 0;
    frame_drawing.drawn_overflow = false;
    frame_drawing.presented = false;
    return true;
}

void note_drawn_over(const BITMAP* target, int x, int y, int w, int h)
{
    if (!frame_drawing.target || target != frame_drawing.target)
        return;
    // Clipped to the frame, as the drawing is.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, target->w), y1 = std::min(y + h, target->h);
    if (x1 <= x0 || y1 <= y0)
        return;
    if (frame_drawing.drawn_count == MAX_RECTS) {
        frame_drawing.drawn_overflow = true;
        frame_drawing.changed_known = false;
        return;
    }
    frame_drawing.drawn[frame_drawing.drawn_count++] = {x0, y0, x1 - x0, y1 - y0};
    frame_drawing.changed[frame_drawing.changed_count++] = {x0, y0, x1 - x0, y1 - y0};
}

bool frame_changed_areas(const BITMAP* target, const DisplayArea** areas, int* count)
{
    if (!frame_drawing.changed_known || target != frame_drawing.target)
        return false;
    *areas = frame_drawing.changed;
    *count = frame_drawing.changed_count;
    return true;
}

bool frame_drew_over(int x, int y, int w, int h)
{
    const Rect r = {x, y, w, h};
    for (int i = 0; i < frame_drawing.drawn_count; ++i)
        if (rects_overlap(frame_drawing.drawn[i], r))
            return true;
    return frame_drawing.drawn_overflow;
}

void note_frame_presented()
{
    frame_drawing.presented = frame_drawing.target != nullptr;
    frame_drawing.presented_changes = display_changes();
}

unsigned room_layer_draws() { return room_layer.draws; }

void release_room_layer()
{
    if (room_layer.bitmap)
        destroy_bitmap(room_layer.bitmap);
    room_layer.bitmap = nullptr;
    frame_drawing = FrameDrawing();
}
