// The frame check: after every draw_screen, the frame composed without the room layer is
// compared with the display row by row.
#include "support/frame_check.h"

#include <allegro.h>
#include <cstring>

#include "devices/presenter.h"
#include "display/screen.h"

namespace {

FrameCheck tally;
BITMAP* full = nullptr;
// The display_changes() count as of the previous draw; a draw that moves it has sent a frame.
unsigned last_changes = 0;

void check_display()
{
    BITMAP* shown = display_surface();
    ++tally.draws;
    if (display_changes() != last_changes)
        ++tally.presented;
    last_changes = display_changes();
    // The comparison bitmap is kept from draw to draw and made again only when the display's size
    // differs.
    if (!full || full->w != shown->w || full->h != shown->h) {
        if (full)
            destroy_bitmap(full);
        full = create_bitmap(shown->w, shown->h);
    }
    compose_frame(full, false);
    // Rounded up to whole bytes per pixel: at 16 bits, (16 + 7) / 8 = 2, so a row 1024 wide
    // compares 2048 bytes.
    const std::size_t row_bytes = static_cast<std::size_t>(shown->w) * ((bitmap_color_depth(shown) + 7) / 8);
    for (int y = 0; y < shown->h; ++y) {
        if (std::memcmp(full->line[y], shown->line[y], row_bytes) == 0)
            continue;
        // Only the first differing draw records its place; first_x stops the pixel search once it
        // is no longer -1.
        if (tally.differing++ == 0) {
            tally.first_draw = tally.draws;
            tally.first_y = y;
            for (int x = 0; x < shown->w && tally.first_x < 0; ++x)
                if (getpixel(full, x, y) != getpixel(shown, x, y))
                    tally.first_x = x;
        }
        // One row is enough, so differing counts draws, not rows.
        return;
    }
}

}  // namespace

void start_frame_check()
{
    tally = FrameCheck();
    last_changes = display_changes();
    set_after_draw(check_display);
}

const FrameCheck& frame_check_so_far() { return tally; }

FrameCheck stop_frame_check()
{
    set_after_draw(nullptr);
    if (full)
        destroy_bitmap(full);
    full = nullptr;
    return tally;
}
