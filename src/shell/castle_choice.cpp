// The castle of the run: its compiled bytes kept from the start, loaded again for every game.
#include "shell/castle_choice.h"

#include <cstdio>
#include <vector>

#include "castle/castle_folder.h"
#include "devices/data_files.h"
#include "devices/recording_file.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "world/castle_file.h"
#include "world/tiles.h"

namespace {

struct CastleChoice {
    bool chosen = false;  // false: the shipped castle of the data folder
    std::string folder;
    CompiledCastle bytes;
    int start_room = 0;
};

CastleChoice castle_choice;

// The last part of a folder's path, as a file name: letters, digits, '.', '-' and '_'.
std::string folder_name(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            c = '_';
    if (name.empty() || name[0] == '.')
        name = "castle" + name;
    return name.substr(0, 64);
}

}  // namespace

std::string choose_castle_folder(const std::string& folder)
{
    CastleChoice next;
    next.chosen = true;
    next.folder = folder;
    std::vector<std::string> messages;
    if (!open_castle_folder(folder, next.bytes, messages))
        return messages.empty() ? folder + ":0: cannot be played" : messages.front();
    const std::string why = load_castle_bytes(next.bytes.rooms, next.bytes.record);
    if (!why.empty())
        return folder + "/" + why;
    next.start_room = castle_choice.start_room;
    castle_choice = next;
    set_castle_kept_folder(castle_kept_folder());
    return "";
}

bool choose_castle(const Options& options)
{
    castle_choice.start_room = options.start_room;
    if (!options.castle)
        return true;
    CastleChoice next;
    next.chosen = true;
    next.folder = options.castle;
    next.start_room = options.start_room;
    std::vector<std::string> messages;
    if (open_castle_folder(next.folder, next.bytes, messages)) {
        const std::string why = load_castle_bytes(next.bytes.rooms, next.bytes.record);
        if (why.empty()) {
            castle_choice = next;
            set_castle_kept_folder(castle_kept_folder());
            return true;
        }
        messages.push_back(next.folder + "/" + why);
    }
    for (const std::string& m : messages)
        std::fprintf(stderr, "%s\n", m.c_str());
    std::fprintf(stderr, "dravnor: %s: the castle cannot be played\n", next.folder.c_str());
    return false;
}

bool playing_shipped_castle() { return !castle_choice.chosen; }

std::string load_chosen_castle()
{
    if (!castle_choice.chosen) {
        const std::string rooms = castle_path();
        const FileKind kind = file_kind(rooms.c_str());
        if (kind != FileKind::regular)
            return kind == FileKind::missing ? "the file is missing" : "it is not a regular file";
        const std::string record = castle_record_path(rooms);
        if (file_kind(record.c_str()) != FileKind::regular)
            return "castle.dat: the file is missing or not a regular file";
        return load_whole_castle(rooms);
    }
    return load_castle_bytes(castle_choice.bytes.rooms, castle_choice.bytes.record);
}

std::string chosen_castle_name() { return castle_choice.chosen ? castle_choice.folder : castle_path(); }

bool castle_sum_for_recording(uint32_t& sum)
{
    if (castle_choice.chosen) {
        sum = castle.identity;
        return true;
    }
    return crc32_of_file(castle_path().c_str(), sum);
}

void place_at_chosen_start()
{
    const int room = castle_choice.start_room;
    if (room < 1 || room > ROOM_COUNT)
        return;
    const Room& r = game.rooms[room - 1];
    for (int row = 0; row < PLAYFIELD_ROWS; ++row)
        for (int col = 0; col < PLAYFIELD_COLS; ++col) {
            bool taken = r.tiles[row][col] != TILE_FLOOR;
            for (const MonsterRecord& m : game.monsters)
                taken = taken || (m.room == room && m.x == col && m.y == row);
            if (taken)
                continue;
            game.current_room = room;
            game.player_x = col * TILE;
            game.player_y = row * TILE;
            game.carried = 0;
            game.carried_count = 0;
            game.worn = 0;
            if (room != castle.places.start_room && !game.rooms[room - 1].visited) {
                game.rooms[room - 1].visited = 1;
                ++game.rooms_visited;
            }
            return;
        }
}

bool castle_keeps_best_score() { return castle_choice.start_room == 0; }

std::string castle_kept_folder()
{
    return castle_choice.chosen ? "kept/" + folder_name(castle_choice.folder) : std::string();
}

void reset_castle_choice()
{
    castle_choice = CastleChoice();
    set_castle_kept_folder("");
}
