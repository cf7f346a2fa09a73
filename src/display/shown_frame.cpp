// The frame on the display, known by what it was drawn from rather than by its pixels:
// comparing about 3 KB of the game's records costs well under a microsecond, where
// comparing two composed frames costs 1.5 MB of reads and the composing itself.
//
// Everything draw_screen reads has to be in FrameSource: all of the game's records but the
// other rooms, the position line, the sound muted, and the display. Whatever else draws on the display goes through
// present_frame or show_box, which count it.
#include "display/shown_frame.h"

#include <allegro.h>
#include <cstddef>
#include <cstring>

#include "devices/presenter.h"
#include "devices/sound.h"
#include "display/screen.h"
#include "state/game_state.h"

namespace {

constexpr std::size_t AFTER_ROOMS = offsetof(GameState, player_name);

struct FrameSource {
    const BITMAP* display;
    int32_t w, h;
    int32_t position_line;
    int32_t muted;
    char high_score_name[20];
    int32_t high_score;
    Room room;
    unsigned char after_rooms[sizeof(GameState) - AFTER_ROOMS];
};

FrameSource shown;
FrameSource now;
bool known = false;
unsigned shown_version = 0;

void read_frame_source(FrameSource& s)
{
    std::memset(&s, 0, sizeof s);  // the padding too: sources are compared byte for byte
    s.display = display_surface();
    s.w = screen_w();
    s.h = screen_h();
    s.position_line = position_line_shown() ? 1 : 0;
    s.muted = sound_muted() ? 1 : 0;
    std::memcpy(s.high_score_name, game.high_score_name, sizeof s.high_score_name);
    s.high_score = game.high_score;
    if (game.current_room >= 1 && game.current_room <= ROOM_COUNT)
        std::memcpy(&s.room, &current_room_record(), sizeof s.room);
    std::memcpy(s.after_rooms, reinterpret_cast<const unsigned char*>(&game) + AFTER_ROOMS, sizeof s.after_rooms);
}

}  // namespace

bool frame_already_shown()
{
    read_frame_source(now);
    return known && shown_version == display_changes() && std::memcmp(&now, &shown, sizeof now) == 0;
}

void note_frame_shown()
{
    read_frame_source(shown);
    shown_version = display_changes();
    known = true;
}

void forget_shown_frame() { known = false; }
