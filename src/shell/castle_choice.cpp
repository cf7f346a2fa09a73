// The castle of the run: its compiled bytes kept from the start, loaded again for every game.
#include "shell/castle_choice.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "castle/castle_folder.h"
#include "devices/data_files.h"
#include "devices/recording_file.h"
#include "display/castle_box.h"
#include "persist/castle_verdict.h"
#include "persist/high_score.h"
#include "state/castle_codec.h"
#include "state/castle_record.h"
#include "state/game_state.h"
#include "world/castle_file.h"
#include "world/tiles.h"

namespace {

// Holds the run's choice of castle in one shared castle_choice, which the loading, recording,
// placing and keeping functions all consult. choose_castle sets it from the options, and
// offer_castle_box may replace it through choose_castle_folder. Both build a fresh choice and
// store it only once the castle has opened and loaded, so a refused castle leaves the earlier
// choice standing. list_castles opens each folder separately to describe it, without choosing it.
struct CastleChoice {
    bool chosen = false;       // false: the shipped castle of the data folder
    bool box_offered = false;  // no castle named, no recording nor replay: the box may be shown
    bool named = false;        // --castle, with no recording nor replay: asked of when not proved
    std::string folder;
    CompiledCastle bytes;
    int start_room = 0;
};

CastleChoice castle_choice;

}  // namespace

// Works on a local next, so each early return leaves castle_choice untouched. A refusal without
// messages still gets a text, since an empty result means success.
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
    // These two come from the command line and must outlive the change of castle. named stays
    // false, so a castle taken here is not asked about again by confirm_named_castle.
    next.start_room = castle_choice.start_room;
    next.box_offered = castle_choice.box_offered;
    castle_choice = next;
    // Must follow the assignment, because castle_kept_folder builds its answer from castle_choice.
    set_castle_kept_folder(castle_kept_folder());
    return "";
}

bool choose_castle(const Options& options)
{
    // Stored before the early return, so a start room works in the shipped castle too.
    castle_choice.start_room = options.start_room;
    castle_choice.box_offered = !options.castle && !options.record && !options.replay;
    if (!options.castle)
        return true;
    CastleChoice next;
    next.chosen = true;
    next.folder = options.castle;
    next.start_room = options.start_room;
    // A recording or replay clears this, and confirm_named_castle then lets the castle through
    // without a question.
    next.named = !options.record && !options.replay;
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
    // All the messages are printed here, where choose_castle_folder hands back only the first.
    for (const std::string& m : messages)
        std::fprintf(stderr, "%s\n", m.c_str());
    std::fprintf(stderr, "dravnor: %s: the castle cannot be played\n", next.folder.c_str());
    return false;
}

bool playing_shipped_castle() { return !castle_choice.chosen; }

std::string load_chosen_castle()
{
    // The shipped castle is read from its files at each call. Both are tried first, so that the
    // message can tell which one is unreadable.
    if (!castle_choice.chosen) {
        const std::string rooms = castle_path();
        const std::string unreadable = data_file_unreadable(rooms.c_str());
        if (!unreadable.empty())
            return unreadable;
        const std::string record = castle_record_path(rooms);
        const std::string record_unreadable = data_file_unreadable(record.c_str());
        if (!record_unreadable.empty())
            return "castle.dat: " + record_unreadable;
        return load_whole_castle(rooms);
    }
    // The kept bytes are used, so changes made in the castle's folder during the run do not reach
    // later games.
    return load_castle_bytes(castle_choice.bytes.rooms, castle_choice.bytes.record);
}

std::string chosen_castle_name() { return castle_choice.chosen ? castle_choice.folder : castle_path(); }

bool castle_sum_for_recording(uint32_t& sum)
{
    if (castle_choice.chosen) {
        // Taken from the loaded castle, not from castle_choice, so the chosen castle has to be
        // loaded by now.
        sum = castle.identity;
        return true;
    }
    return crc32_of_file(castle_path().c_str(), sum);
}

void place_at_chosen_start()
{
    const int room = castle_choice.start_room;
    // Rooms count from 1, hence the room - 1 below; 0 means no start room was asked for.
    if (room < 1 || room > ROOM_COUNT)
        return;
    const Room& r = game.rooms[room - 1];
    // Looks row by row from the top left and takes the first free tile. If none is free, the game
    // stays as it was set up.
    for (int row = 0; row < PLAYFIELD_ROWS; ++row)
        for (int col = 0; col < PLAYFIELD_COLS; ++col) {
            bool taken = r.tiles[row][col] != TILE_FLOOR;
            // A monster blocks its tile whatever its state, as only its room and place are
            // compared.
            for (const MonsterRecord& m : game.monsters)
                taken = taken || (m.room == room && m.x == col && m.y == row);
            if (taken)
                continue;
            game.current_room = room;
            // Monsters are placed in whole tiles, but the player in multiples of TILE: column 3
            // becomes 3 * TILE.
            game.player_x = col * TILE;
            game.player_y = row * TILE;
            game.carried = 0;
            game.carried_count = 0;
            game.worn = 0;
            // The flag and the count change together, so a room is counted once; compute_score
            // pays ROOM_POINTS for each one counted.
            if (room != castle.places.start_room && !game.rooms[room - 1].visited) {
                game.rooms[room - 1].visited = 1;
                ++game.rooms_visited;
            }
            return;
        }
}

bool castle_keeps_best_score() { return castle_choice.start_room == 0; }

// list_castles builds the same "kept/" path by hand. The two must agree, or a listing would show
// another folder's score and verdict.
std::string castle_kept_folder()
{
    return castle_choice.chosen ? "kept/" + castle_folder_name(castle_choice.folder) : std::string();
}

// A verdict in the castle's own kept folder wins; one that is UNPROVED, or no kept folder, falls
// back to the data folder's verdicts. The file is named by identity, so a verdict belongs to the
// castle's contents, not its folder name.
CastleVerdict kept_castle_verdict(const std::string& kept_folder, uint32_t identity)
{
    const std::string name = castle_verdict_name(identity);
    if (!kept_folder.empty()) {
        const CastleVerdict own = read_castle_verdict(castle_kept_file_path(kept_folder, name).c_str());
        if (own.kind != CastleVerdict::UNPROVED)
            return own;
    }
    return read_castle_verdict(data_path(("verdicts/" + name).c_str()).c_str());
}

namespace {

// What a castle folder holds, opened and checked, without playing it.
CastleListing listing_of(const std::string& folder, const std::string& name, const std::string& kept_folder)
{
    CastleListing l;
    l.folder = folder;
    l.name = name;
    CompiledCastle bytes;
    std::vector<std::string> messages;
    CastleRecord record{};
    if (!open_castle_folder(folder.empty() ? "." : folder, bytes, messages)) {
        l.fault = messages.empty() ? "it cannot be read" : messages.front();
        return l;
    }
    l.fault = castle_record_from_bytes(bytes.record.data(), bytes.record.size(), record);
    // The length is checked before the rooms are cut out below, as copying from a shorter buffer
    // would run past its end.
    if (!l.fault.empty() || bytes.rooms.size() < static_cast<std::size_t>(ROOM_COUNT * ROOM_RECORD_BYTES)) {
        if (l.fault.empty())
            l.fault = "dravnor.dat is too short";
        return l;
    }
    l.title = record.title;
    l.author = record.author;
    l.rooms = record.rooms_used;
    // Bytes after the last room record are left out of the identity.
    const std::vector<unsigned char> rooms(bytes.rooms.begin(), bytes.rooms.begin() + ROOM_COUNT * ROOM_RECORD_BYTES);
    const uint32_t identity = castle_identity(rooms, bytes.record);
    // The score passes through game.high_score and high_score_name, so listing castles disturbs
    // the running game's values. They are copied out before the next listing can replace them.
    read_high_score(castle_high_score_path(kept_folder, identity).c_str());
    l.verdict = kept_castle_verdict(kept_folder, identity);
    l.best_score = game.high_score;
    l.best_holder = game.high_score_name;
    return l;
}

std::vector<std::string> castle_folders_in(const std::string& root)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, so a missing castles folder is no error.
    if (DIR* dir = opendir(root.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            struct stat st;
            // The dot test drops ".", ".." and hidden folders; stat follows links, so a link to a
            // folder counts as one.
            if (name[0] != '.' && stat((root + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir gives no fixed order, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<CastleListing> list_castles()
{
    std::vector<CastleListing> list;
    const std::string shipped = castle_path();
    const std::size_t slash = shipped.rfind('/');
    list.push_back(listing_of(slash == std::string::npos ? "" : shipped.substr(0, slash), "dravnor", ""));
    std::vector<std::string> seen;
    for (const std::string& root : {data_path("castles"), std::string("castles")}) {
        for (const std::string& name : castle_folders_in(root)) {
            const std::string folder = root + "/" + name;
            char real[PATH_MAX];
            // Links are resolved, so a folder reached by two routes is listed once, under the
            // first. If realpath fails, the plain path is compared instead.
            const std::string where = realpath(folder.c_str(), real) ? std::string(real) : folder;
            if (std::find(seen.begin(), seen.end(), where) != seen.end())
                continue;
            seen.push_back(where);
            list.push_back(listing_of(folder, castle_folder_name(folder), "kept/" + castle_folder_name(folder)));
        }
    }
    return list;
}

int print_castle_list()
{
    int playable = 0;
    for (const CastleListing& c : list_castles()) {
        const std::string where = c.folder.empty() ? "." : c.folder;
        if (!c.fault.empty()) {
            std::printf("%s: cannot be played: %s (%s)\n", c.name.c_str(), c.fault.c_str(), where.c_str());
            continue;
        }
        ++playable;
        std::printf("%s: %s by %s, %d rooms, best score %d by %s (%s)\n", c.name.c_str(), c.title.c_str(),
                    c.author.c_str(), c.rooms, c.best_score, c.best_holder.c_str(), where.c_str());
    }
    return playable > 0 ? 0 : 1;
}

void offer_castle_box()
{
    if (!castle_choice.box_offered)
        return;
    std::vector<CastleListing> playable;
    // Castles with a fault are dropped before the lines are built, so the answer's number fits
    // both lines and playable.
    for (const CastleListing& c : list_castles())
        if (c.fault.empty())
            playable.push_back(c);
    if (playable.size() < 2)
        return;
    std::vector<CastleLine> lines;
    for (const CastleListing& c : playable)
        lines.push_back({c.title, c.author, c.rooms, c.best_score, c.best_holder, castle_verdict_line(c.verdict),
                         c.verdict.kind == CastleVerdict::PROVED});
    CastleChoiceAnswer answer{BoxResult::CANCELLED, -1};
    // Saying no to an unproved castle brings the list back. Cancelling or taking the first entry
    // returns with castle_choice unchanged.
    for (;;) {
        answer = choose_castle_box(lines);
        if (answer.result != BoxResult::CHOSEN || answer.castle <= 0)
            return;
        if (playable[answer.castle].verdict.kind == CastleVerdict::PROVED ||
            ask_to_play_unproved(playable[answer.castle].verdict))
            break;
    }
    // The folder is opened afresh and may have changed since it was listed, so a refusal is still
    // possible here.
    const std::string why = choose_castle_folder(playable[answer.castle].folder);
    if (!why.empty()) {
        std::fprintf(stderr, "dravnor: %s; the shipped castle is played\n", why.c_str());
        return;
    }
    // A failure is only reported: the castle is played, but nothing of it is kept.
    if (!make_castle_kept_folder(""))
        std::fprintf(stderr, "dravnor: %s: cannot be made; the castle's saved game and best score are not kept\n",
                     castle_kept_folder().c_str());
}

bool ask_to_play_unproved(const CastleVerdict& verdict)
{
    const char* first = verdict.kind == CastleVerdict::NOT_WINNABLE ? "This Castle Cannot Be Won."
                                                                    : "This Castle Is Not Proved Winnable.";
    // Only a clear yes counts; cancelling or closing the box means no.
    return confirm_box(first, "Play It All The Same? <Y/N>") == BoxResult::CHOSEN;
}

bool confirm_named_castle()
{
    if (!castle_choice.chosen || castle_choice.box_offered || !castle_choice.named)
        return true;
    // Uses the identity of the loaded castle, so loading must come first. A proved castle passes
    // without a box.
    const CastleVerdict verdict = kept_castle_verdict(castle_kept_folder(), castle.identity);
    return verdict.kind == CastleVerdict::PROVED || ask_to_play_unproved(verdict);
}

void reset_castle_choice()
{
    castle_choice = CastleChoice();
    // The kept folder is also held outside castle_choice, so it has to be cleared along with it.
    set_castle_kept_folder("");
}
