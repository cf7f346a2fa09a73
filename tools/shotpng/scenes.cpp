// scenes.cpp: the gallery's moments, each reached by the game's own rules and drawing.
#include "scenes.h"

#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "state/monster_table.h"
#include "devices/clock.h"
#include "devices/data_files.h"
#include "devices/input.h"
#include "devices/presenter.h"
#include "devices/random.h"
#include "devices/stand_in_keys.h"
#include "display/boxes.h"
#include "shell/end_of_game.h"
#include "shell/main_loop.h"
#include "display/screen.h"
#include "display/item_chooser.h"
#include "state/item_table.h"
#include "items/pickup_search.h"
#include "state/new_game.h"
#include "state/game_state.h"
#include "world/castle_file.h"
#include "world/room_change.h"
#include "world/special_rooms.h"
#include "world/tiles.h"

namespace {

constexpr int MONSTER_ROOM = 4;  // the Stone Gollem's yard
constexpr int TRAP_ROW = 8;      // the flooding channel of the trap room

// The scenes' keyboard: nothing held until a box waits, then ENTER, which closes it.
void enter_at_the_wait() { key_script.hold_only({KEY_ENTER}); }

// Walks the knight into room n from the room on its left, as a step across the edge does.
void walk_in_from_left(int n, int y)
{
    enter_room(n);
    game.player_x = 0;
    game.player_y = y;
    game.player_dir = DIR_RIGHT;
    game.player_frame = 2;
}

// Picks up a visible item where it lies, with the game's pick-up.
void pick_up(int item)
{
    const ItemRecord& it = game.items[item];
    const int room = game.current_room;
    game.current_room = it.room;
    pick_up_item(static_cast<char>('A' + it.sprite), it.row - 1, it.col - 1);
    game.current_room = room;
    game.message_line1[0] = '\0';
    game.message_line2[0] = '\0';
}

void carry_six()
{
    for (int item : {ITEM_LAMP, ITEM_SWORD, ITEM_MAGIC_WAND, ITEM_HOLY_CROSS, ITEM_HARP, ITEM_CROWN})
        pick_up(item);
}

void knight_in_courtyard() { draw_screen(); }

void monster_and_portrait()
{
    walk_in_from_left(MONSTER_ROOM, TRAP_ROW * TILE);
    draw_screen();
}

void chooser_with_six_items()
{
    carry_six();
    draw_screen();
    key_script.clear();
    forget_taken_keys();  // a new scene: ENTER was let go
    choose_item("Drop Item");
}

void inventory()
{
    carry_six();
    draw_screen();
    key_script.clear();
    forget_taken_keys();  // a new scene: ENTER was let go
    show_inventory();
}

void introduction()
{
    draw_screen();
    key_script.clear();
    forget_taken_keys();  // a new scene: ENTER was let go
    show_intro();
}

void help()
{
    draw_screen();
    key_script.clear();
    forget_taken_keys();  // a new scene: ENTER was let go
    show_help("/home/aldric/.local/share/dravnor", "/home/aldric/.config/dravnor",
              "fit, 1440 by 1080 on the whole screen");
}

// Every frame of the trap room, with the water tiles it shows.
struct Frame {
    BITMAP* picture;
    int water;
};
std::vector<Frame> trap_frames;

int trap_water()
{
    int n = 0;
    for (const char* row : game.rooms[castle.places.trap_room - 1].tiles)
        n += static_cast<int>(std::count(row, row + ROOM_COLS, TILE_WATER));
    return n;
}

void keep_trap_frame(BITMAP* display)
{
    BITMAP* copy = create_bitmap(display->w, display->h);
    blit(display, copy, 0, 0, 0, 0, display->w, display->h);
    trap_frames.push_back({copy, trap_water()});
}

// Springs the trap by walking into it, and puts back on the display the frame where the
// water has come half way.
void trap_flooding()
{
    walk_in_from_left(castle.places.trap_room, TRAP_ROW * TILE);
    game.player_x = 5 * TILE;
    const int dry = trap_water();
    set_frame_watcher(keep_trap_frame);
    check_special_rooms();
    show_flood();
    set_frame_watcher(nullptr);
    int full = dry;
    for (const Frame& f : trap_frames)
        full = std::max(full, f.water);
    auto off_half = [&](const Frame& f) { return std::abs(2 * (f.water - dry) - (full - dry)); };
    const Frame* middle = nullptr;
    for (const Frame& f : trap_frames)
        if (!middle || off_half(f) < off_half(*middle))
            middle = &f;
    if (middle)
        present_frame(middle->picture);
    for (const Frame& f : trap_frames)
        destroy_bitmap(f.picture);
    trap_frames.clear();
}

// A whole game: every room seen, every treasure laid down in the courtyard, every monster
// killed or driven off, and the knight escaped.
void end_box_all_treasures()
{
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        game.items[i].room = castle.places.start_room;
    for (MonsterRecord& m : game.monsters) {
        if (monster_is_unhurtable(m))
            m.room = -1;
        else
            m.state = MONSTER_DEAD;
    }
    game.rooms_visited = ROOM_COUNT;
    draw_screen();
    key_script.clear();
    // The end box keeps the high score at once: in a folder of its own, removed after.
    char folder[] = "/tmp/dravnor_shotpng_XXXXXX";
    const bool private_folder = mkdtemp(folder) != nullptr;
    if (private_folder)
        set_player_folder(folder);
    forget_taken_keys();  // a new scene: ENTER was let go
    show_end_screen(OUTCOME_ESCAPED);
    if (private_folder) {
        set_player_folder("");
        std::remove((std::string(folder) + "/hiscore.dat").c_str());
        rmdir(folder);
    }
}

}  // namespace

std::string start_scene_game(const std::string& castle_file)
{
    const std::string why = load_whole_castle(castle_file);
    if (!why.empty())
        return why;
    start_new_game();
    seed_random(1);
    std::strcpy(game.player_name, "Sir Aldric");
    std::strcpy(game.high_score_name, "Sir Gorvil");
    game.high_score = 121;
    return "";
}

void use_scene_keyboard()
{
    key_script.clear();
    forget_taken_keys();  // a new scene: ENTER was let go
    use_scripted_keys(enter_at_the_wait);
}

const std::vector<Scene>& gallery_scenes()
{
    static const std::vector<Scene> scenes = {
        {"knight.png", "the knight in the courtyard, room 1", knight_in_courtyard},
        {"monster.png", "the Stone Gollem in room 4, its portrait on the side panel", monster_and_portrait},
        {"chooser.png", "the item chooser with six items carried", chooser_with_six_items},
        {"inventory.png", "the inventory", inventory},
        {"trap.png", "the trap room 82 flooding", trap_flooding},
        {"end_box.png", "the end box after escaping with all 13 treasures", end_box_all_treasures},
        {"intro.png", "the introduction", introduction},
        {"help.png", "the help: the introduction, how to play, the files and the picture", help},
    };
    return scenes;
}

const std::vector<FitShot>& fit_shots()
{
    static const std::vector<FitShot> shots = {
        {"fit_1920x1080.png", 1920, 1080},
        {"fit_2560x1440.png", 2560, 1440},
    };
    return shots;
}
