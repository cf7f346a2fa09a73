// The one global game state, the records it holds, and the three flags beside it.
#pragma once

#include <cstdint>

#include "state/geometry.h"

struct BITMAP;
struct DATAFILE;
struct FONT;

constexpr int ROOM_COUNT = 84;
constexpr int TEXT_LINES = 5;
constexpr int TEXT_WIDTH = 26;
constexpr int EXIT_SLOTS = 6;
constexpr int ITEM_COUNT = 22;
constexpr int MONSTER_COUNT = 11;
constexpr int MAX_CARRIED = 6;

constexpr int FULL_HEALTH = 200;  // a new game's health, and the Wine Flask's

enum Direction { DIR_UP = 0, DIR_DOWN = 1, DIR_LEFT = 2, DIR_RIGHT = 3 };
enum ExitSlot { EXIT_UP = 0, EXIT_DOWN = 1, EXIT_RIGHT = 2, EXIT_LEFT = 3, EXIT_STAIR_M = 4, EXIT_STAIR_N = 5 };
enum MonsterState { MONSTER_INACTIVE = 0, MONSTER_ACTIVE = 1, MONSTER_DEAD = 2 };
enum Outcome { OUTCOME_ESCAPED = 0, OUTCOME_DIED = 1, OUTCOME_QUIT = 2 };

struct Room {
    char tiles[ROOM_ROWS][ROOM_COLS + 1];  // each row is also a 25-character text
    char text[TEXT_LINES][TEXT_WIDTH];     // may lack a NUL when the castle file says so
    int8_t exits[EXIT_SLOTS];              // room numbers in slot order, 0 = none
    int32_t visited;
};

struct ItemRecord {
    char name[20];
    int32_t flag;    // 1 << index: the item's bit in carried and worn
    int32_t sprite;  // map letter 'A' + sprite, icon object 3 + sprite
    int32_t row;
    int32_t col;
    int32_t room;  // 1..84 lies there; 100 + r hidden in room r
};

struct MonsterRecord {
    char adjective[10];
    char name[10];
    int32_t kind;        // 1 << index
    int32_t sprite_set;  // 0..7
    int32_t y;           // tile units while its room is not current, pixels while it is
    int32_t x;
    int32_t damage;
    int32_t hit_points;
    int32_t points;
    int32_t room;  // -1 once driven off
    int32_t dir;
    int32_t frame;
    int32_t state;
};

struct GameState {
    char high_score_name[20];
    int32_t high_score;
    Room rooms[ROOM_COUNT];
    char player_name[20];
    int32_t current_room;
    int32_t player_x;
    int32_t player_y;
    int32_t player_dir;
    int32_t player_frame;
    int32_t carried;
    int32_t carried_count;
    int32_t worn;
    int32_t health;
    int32_t rooms_visited;
    ItemRecord items[ITEM_COUNT];
    MonsterRecord monsters[MONSTER_COUNT];
    char message_line1[96];
    char message_line2[80];
    DATAFILE* datafile;
    BITMAP* back_buffer;
    FONT* game_font;
};

extern GameState game;
extern int32_t stair_touch;
extern bool game_over;

// How the game ended when game_over came from the trap rather than a monster or the way out.
extern bool player_drowned;

// Clears the three flags above: stair_touch, game_over and player_drowned. (The monster
// timer's flag belongs to the clock.)
void reset_flags();

inline Room& current_room_record() { return game.rooms[game.current_room - 1]; }
