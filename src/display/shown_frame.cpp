// The frame on the display, known by what it was drawn from rather than by its pixels:
// comparing about 3 KB of the game's records costs well under a microsecond, where
// comparing two composed frames costs 1.5 MB of reads and the composing itself.
//
// Everything draw_screen reads has to be in FrameSource: the whole of the game's records but
// the rooms array, of which the current room alone, then the position line, the sound muted,
// and the display. The records are copied around the rooms array by its place, so a field
// added anywhere in GameState is compared without a change here. Whatever else draws on the
// display goes through present_frame or show_box, which count it.
#include "display/shown_frame.h"

#include <allegro.h>
#include <cstddef>
#include <cstring>

#include "devices/presenter.h"
#include "devices/sound.h"
#include "state/game_state.h"

namespace {

constexpr std::size_t ROOMS_START = offsetof(GameState, rooms);
constexpr std::size_t ROOMS_END = ROOMS_START + sizeof(GameState::rooms);

struct FrameSource {
    const BITMAP* display;
    int32_t w, h;
    int32_t position_line;
    int32_t muted;
    Room room;
    unsigned char before_rooms[ROOMS_START + 1];  // + 1: never an empty array
    unsigned char after_rooms[sizeof(GameState) - ROOMS_END + 1];
};

struct ShownFrame {
    FrameSource shown;
    FrameSource now;
    bool known = false;
    unsigned version = 0;
};

ShownFrame frame;

void read_frame_source(FrameSource& s, bool position_line)
{
    std::memset(&s, 0, sizeof s);  // the padding too: sources are compared byte for byte
    s.display = display_surface();
    s.w = screen_w();
    s.h = screen_h();
    s.position_line = position_line ? 1 : 0;
    s.muted = sound_muted() ? 1 : 0;
    if (game.current_room >= 1 && game.current_room <= ROOM_COUNT)
        std::memcpy(&s.room, &current_room_record(), sizeof s.room);
    const unsigned char* records = reinterpret_cast<const unsigned char*>(&game);
    std::memcpy(s.before_rooms, records, ROOMS_START);
    std::memcpy(s.after_rooms, records + ROOMS_END, sizeof(GameState) - ROOMS_END);
}

}  // namespace

bool frame_already_shown(bool position_line)
{
    read_frame_source(frame.now, position_line);
    return frame.known && frame.version == display_changes() &&
           std::memcmp(&frame.now, &frame.shown, sizeof frame.now) == 0;
}

void note_frame_shown(bool position_line)
{
    read_frame_source(frame.shown, position_line);
    frame.version = display_changes();
    frame.known = true;
}

void forget_shown_frame() { frame.known = false; }
