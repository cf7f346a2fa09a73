// The game screen, composed in the back buffer from the room's still picture.
#include "display/screen.h"
#include "display/box_frame.h"
#include "display/text.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "devices/presenter.h"
#include "display/resources.h"
#include "display/room_layer.h"
#include "display/room_picture.h"
#include "display/shown_frame.h"
#include "display/status_lines.h"
#include "state/item_table.h"
#include "state/game_state.h"

namespace {

constexpr int MESSAGE_X = 8;
constexpr int MESSAGE1_Y = 708;
constexpr int MESSAGE2_Y = 728;
constexpr int PANEL_X = 776;
constexpr int PANEL_LABEL_X = 808;
constexpr int ITEM_LIST_ICON_X = 786;
constexpr int ITEM_LIST_NAME_X = 818;

bool valid_frame(int frame) { return frame >= 0 && frame < 8; }
bool valid_set(int set) { return set >= 0 && set < MONSTER_SETS; }

// What the screen is asked to do beside the game's records.
struct ScreenSwitches {
    bool frame_cache_on = true;
    bool position_line = false;  // T held: the knight's place in the top-left corner
};

ScreenSwitches switches;
// A harness's look at every frame drawn: its wiring, which a new game leaves in place.
void (*after_draw)() = nullptr;
// Off for a run whose frames nobody sees (a castle's proof, headless): wiring as well.
bool frames_drawn = true;

// A sprite or a line of text drawn over the room layer, noted so the next frame puts back
// what was under it.
void sprite_over_layer(BITMAP* target, BITMAP* sprite, int sx, int sy, int x, int y)
{
    masked_blit(sprite, target, sx, sy, x, y, TILE, TILE);
    note_drawn_over(target, x, y, TILE, TILE);
}

void text_over_layer(BITMAP* target, const char* text, int x, int y)
{
    draw_text(target, text, x, y, white());
    note_drawn_over(target, x, y, text_width(text), line_height());
}

// Whether anything in this frame was drawn where the key help is: the help is in the room
// layer, and drawn again over whatever covers it, as it was drawn after those.
bool help_covered()
{
    const Area help = key_help_area();
    return frame_drew_over(help.x, help.y, help.w, help.h);
}

}  // namespace

void draw_monsters(BITMAP* target)
{
    for (const MonsterRecord& m : game.monsters) {
        if (m.room != game.current_room || !valid_set(m.sprite_set) || !valid_frame(m.frame))
            continue;
        const int base = monster_frame_base[m.sprite_set];
        sprite_over_layer(target, object_bitmap(base + m.frame), 0, 0, m.x + PLAYFIELD_X, m.y + PLAYFIELD_Y);
        sprite_over_layer(target, object_bitmap(base + PORTRAIT_FRAME), 0, 0, PANEL_X, PLAYFIELD_Y);
        char label[sizeof m.adjective + sizeof m.name + 2];
        std::snprintf(label, sizeof label, "%.*s %.*s", static_cast<int>(sizeof m.adjective), m.adjective,
                      static_cast<int>(sizeof m.name), m.name);
        text_over_layer(target, label, PANEL_LABEL_X, PLAYFIELD_Y);
    }
}

void draw_player(BITMAP* target)
{
    if (!valid_frame(game.player_frame))
        return;
    sprite_over_layer(target, object_bitmap(OBJ_PLAYER_SHEET), 0, TILE * game.player_frame, game.player_x + PLAYFIELD_X,
                      game.player_y + PLAYFIELD_Y);
}

void draw_room_items(BITMAP* target)
{
    int slot = 0;
    for (const MonsterRecord& m : game.monsters)
        if (m.room == game.current_room)
            slot = 1;
    for (const ItemRecord& it : game.items) {
        if (it.room != game.current_room || (game.carried & it.flag))
            continue;
        const int y = PLAYFIELD_Y + TILE * slot;
        sprite_over_layer(target, object_bitmap(OBJ_FIRST_ICON + it.sprite), 0, 0, ITEM_LIST_ICON_X, y);
        text_over_layer(target, it.name, ITEM_LIST_NAME_X, y);
        ++slot;
    }
}

void draw_messages(BITMAP* target)
{
    text_over_layer(target, game.message_line1, MESSAGE_X, MESSAGE1_Y);
    text_over_layer(target, game.message_line2, MESSAGE_X, MESSAGE2_Y);
}

// The frame in the order of its layers: room, monsters, player, the panel's item list,
// messages, key help, status lines, position line, border. From the room layer, the room and the key help
// are already there (the help drawn again only where something covers it), and everything
// drawn over them is noted for the next frame to put back.
bool compose_frame(BITMAP* target, bool from_room_layer)
{
    const bool layered = from_room_layer && start_frame_from_layer(target);
    if (!layered) {
        clear_to_color(target, makecol(0, 0, 0));
        draw_room(target);
    }
    draw_monsters(target);
    draw_player(target);
    draw_room_items(target);
    draw_messages(target);
    if (!layered || help_covered())
        draw_help(target);
    draw_status_lines(target);
    if (switches.position_line) {
        char line[64];
        std::snprintf(line, sizeof line, "Room %d, (%d,%d)", static_cast<int>(game.current_room),
                      static_cast<int>(game.player_x), static_cast<int>(game.player_y));
        textout_ex(target, font, line, POSITION_LINE_X, POSITION_LINE_Y, white(), makecol(0, 0, 0));
        note_drawn_over(target, POSITION_LINE_X, POSITION_LINE_Y, text_length(font, line), text_height(font));
    }
    draw_box_frame(target, screen_w(), screen_h(), BORDER_STYLE);
    return layered;
}

void draw_screen()
{
    if (!frames_drawn)
        return;
    if (!switches.frame_cache_on || !frame_already_shown(switches.position_line)) {
        const DisplayArea* areas = nullptr;
        int count = 0;
        // From the layer, only what changed is sent.
        if (compose_frame(game.back_buffer, switches.frame_cache_on) &&
            frame_changed_areas(game.back_buffer, &areas, &count))
            present_areas(game.back_buffer, areas, count);
        else
            present_frame(game.back_buffer);
        note_frame_presented();
        note_frame_shown(switches.position_line);
    }
    if (after_draw)
        after_draw();
}

void set_frame_cache(bool on)
{
    switches.frame_cache_on = on;
    forget_shown_frame();
    release_room_layer();
}

void set_after_draw(void (*hook)()) { after_draw = hook; }

void set_frames_drawn(bool on)
{
    frames_drawn = on;
    forget_shown_frame();
}

void show_position_line(bool on) { switches.position_line = on; }

bool position_line_shown() { return switches.position_line; }

void reset_screen()
{
    switches = ScreenSwitches();
    forget_shown_frame();
    release_room_layer();
}
