// The fields of a saved game, as its stream holds them (persist/save_format.h lays them out).
#pragma once

#include <cstdint>

#include "state/game_state.h"

constexpr int SAVED_VISITED_ROOMS = ROOM_COUNT - 1;  // room 84's flag is not kept

struct SavedMonster {
    int32_t x, y, state, frame, dir, hit_points;
};

struct SavedItem {
    int32_t col, row, room;
};

struct SavedGame {
    char tiles[ROOM_COUNT][ROOM_ROWS][ROOM_COLS];
    SavedMonster monsters[MONSTER_COUNT];
    SavedItem items[ITEM_COUNT];
    int32_t player_dir, player_frame, health, carried, carried_count, current_room, worn, player_x, player_y,
        rooms_visited;
    int32_t visited[SAVED_VISITED_ROOMS];
};
