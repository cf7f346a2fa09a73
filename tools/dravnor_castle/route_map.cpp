// The route over the map: each step from a room to the next drawn between their middles when
// both lie on the same storey; where the route changes storey, a ring marks the room.
#include "route_map.h"

#include <allegro.h>

#include <algorithm>

#include "bitmap_png.h"
#include "castle/castle_bytes.h"
#include "castle_layout.h"
#include "castle_map.h"
#include "shell/fresh_start.h"
#include "state/castle_record.h"
#include "world/castle_file.h"

namespace {

// Loads the castle into the global state, lays its rooms out by storey and draws one bitmap per
// storey. The route is painted on those bitmaps, which are then stacked into a single picture and
// saved as PNG. A load failure returns before any bitmap exists.
constexpr int ROUTE_WIDTH = 3;  // pixels either side of the line

void room_middle(const MapPlace& p, int& x, int& y)
{
    // Column 2 starts two rooms and two gaps past the margin; half a room more gives the middle.
    x = MAP_MARGIN + p.col * (MAP_ROOM_W + MAP_GAP) + MAP_ROOM_W / 2;
    y = MAP_TITLE_H + MAP_MARGIN + p.row * (MAP_ROOM_H + MAP_GAP) + MAP_ROOM_H / 2;
}

void thick_line(BITMAP* b, int x1, int y1, int x2, int y2, int colour)
{
    // With a width of 3, d runs over -1, 0 and 1. The sideways copies thicken steep lines, the up
    // and down copies flat ones.
    for (int d = -ROUTE_WIDTH / 2; d <= ROUTE_WIDTH / 2; ++d) {
        line(b, x1 + d, y1, x2 + d, y2, colour);
        line(b, x1, y1 + d, x2, y2 + d, colour);
    }
}

}  // namespace

std::string draw_route_map(const castlec::Castle& c, const std::vector<int>& route, const std::string& path)
{
    reset_all_modules();
    const std::string why = load_castle_bytes(castlec::castle_bytes(c), castlec::record_bytes(c));
    if (!why.empty())
        return why;
    const std::vector<RoomExitList> exits = loaded_castle_exits();
    const CastleLayout layout = lay_out_castle(exits, castle.places.start_room);
    std::vector<BITMAP*> maps = draw_castle_map(layout, castle_passages(exits, layout));
    const int route_colour = makecol(40, 220, 60);
    for (std::size_t k = 0; k < route.size(); ++k) {
        const int r = route[k];
        // Rooms count from 1 and places from 0. A room outside the layout or without a storey is
        // skipped, and the next room on the route then gets a ring.
        if (r < 1 || r > static_cast<int>(layout.places.size()) || layout.places[r - 1].storey < 0)
            continue;
        const MapPlace& here = layout.places[r - 1];
        BITMAP* b = maps[here.storey];
        int x = 0, y = 0;
        room_middle(here, x, y);
        // 0 is no room, so the route's first room falls through to the ring.
        const int prev = k > 0 ? route[k - 1] : 0;
        if (prev >= 1 && prev <= static_cast<int>(layout.places.size()) &&
            layout.places[prev - 1].storey == here.storey) {
            int px = 0, py = 0;
            room_middle(layout.places[prev - 1], px, py);
            thick_line(b, px, py, x, y, route_colour);
        } else {
            circle(b, x, y, 10, route_colour);
            circle(b, x, y, 11, route_colour);
        }
    }
    int w = 0, h = 0;
    for (BITMAP* b : maps) {
        w = std::max(w, b->w);
        h += b->h;
    }
    // At least 1 by 1, so an empty list of maps still gives a bitmap to save.
    BITMAP* all = create_bitmap(std::max(w, 1), std::max(h, 1));
    clear_to_color(all, makecol(0, 0, 0));
    int y = 0;
    for (BITMAP* b : maps) {
        blit(b, all, 0, 0, 0, y, b->w, b->h);
        y += b->h;
        // Each storey's bitmap is freed once copied; y already holds the top of the next.
        destroy_bitmap(b);
    }
    std::string error;
    const bool saved = save_png(all, path, error);
    destroy_bitmap(all);
    return saved ? "" : path + ": " + error;
}
