// The castle's header, places, items and monsters, one line each:
//
//   format 1                       title TEXT      author TEXT      description TEXT
//   start ROOM X Y                 gate ROOM ROW |opened row|        way-out ROOM
//   trap ROOM MIN-X MAX-X          flood ROW-A ROW-B FIRST-COL LAST-COL
//   dark-room ROOM DOOR-ROW DOOR-COL                wand-door ROOM FIRST-ROW |edge| |middle|
//   wand-row ROOM ROW |opened row| vampire-room ROOM   fairy-rooms ROOM ROOM
//   window-room, statue-room, shelves-room, writing-room, blood-room ROOM
//   item NAME: room ROOM row ROW col COL      item NAME: hidden ROOM [row ROW col COL]
//   monster chaser|vampire|fairy: room R x X y Y hp H points P damage D look L name [ADJ] NAME
#include "castle/castle_header.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "state/castle_codec.h"
#include "state/item_table.h"
#include "state/monster_table.h"

namespace castlec {
namespace {

// Indexed by CastlePart, so the words must stay in the order of that enum: parse_castle_line uses
// the index of the matching word as the part.
const char* const PART_WORDS[PART_COUNT] = {"format",      "title",        "author",       "description", "start",
                                            "gate",        "way-out",      "trap",         "flood",       "dark-room",
                                            "wand-door",   "wand-row",     "vampire-room", "fairy-rooms", "window-room",
                                            "statue-room", "shelves-room", "writing-room", "blood-room"};

// A whole number, optionally negative; false for anything else.
bool whole_number(const std::string& word, int& value)
{
    std::size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    // Refuses an empty word and a lone "-", and allows at most six digits, so the value stays
    // within 999999 either way and cannot overflow an int. A leading "+" fails the digit test
    // below.
    if (word.size() == i || word.size() > i + 6)
        return false;
    value = 0;
    for (; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i])))
            return false;
        value = value * 10 + (word[i] - '0');
    }
    if (word[0] == '-')
        value = -value;
    return true;
}

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Reads the values of one source line and reports each mistake at that line. An error does not
// throw or stop the caller: the range checks report and carry on, so one line can yield several
// messages, and ok() stays false from the first one on.
class LineReader {
public:
    LineReader(const SourceLine& where, Diagnostics& d) : where_(where), d_(d) {}

    void error(const std::string& message)
    {
        d_.error(where_, message);
        ok_ = false;
    }
    bool ok() const { return ok_; }

    // The numbers of `words` from `first` on, exactly `count` of them.
    bool numbers(const std::vector<std::string>& words, std::size_t first, std::size_t count, std::vector<int>& out,
                 const char* what)
    {
        // The count must match exactly, so both missing and surplus words are errors. `words` must
        // hold at least the keyword, since the message quotes words[0].
        if (words.size() != first + count) {
            error(std::string("\"") + words[0] + "\" needs " + what);
            return false;
        }
        out.clear();
        for (std::size_t i = first; i < words.size(); ++i) {
            int v = 0;
            if (!whole_number(words[i], v)) {
                error("\"" + words[i] + "\" is not a number (\"" + words[0] + "\" needs " + what + ")");
                return false;
            }
            out.push_back(v);
        }
        return true;
    }

    // Returns the number even when it is out of range, so callers can store it without branching.
    // This relies on the reported error: Castle::room(n) indexes n - 1 unchecked, and
    // check_castle_parts does so only while there are no errors.
    int room(int n)
    {
        if (n < 1 || n > ROOMS)
            error("room " + std::to_string(n) + " is not between 1 and 84");
        return n;
    }
    // Counts from 0 and, like room(), hands a bad value back after reporting it.
    int row(int r)
    {
        if (r < 0 || r >= ROWS)
            error("row " + std::to_string(r) + " is not between 0 and 18");
        return r;
    }
    int col(int c)
    {
        if (c < 0 || c >= COLS)
            error("column " + std::to_string(c) + " is not between 0 and 24");
        return c;
    }

    // Copies a row of tiles written between bars into `out`.
    void tile_row(const std::string& inside, char (&out)[ROOM_COLS + 1])
    {
        // The length must be exact because the copy below takes ROOM_COLS + 1 bytes, the tiles and
        // their NUL.
        if (inside.size() != static_cast<std::size_t>(COLS)) {
            error("a row of tiles has " + std::to_string(inside.size()) + " characters between the bars, not 25");
            return;
        }
        // The whole row is checked before anything is copied, so a bad tile leaves `out`
        // unchanged.
        for (char t : inside)
            if (!(t == ' ' || t == '#' || t == '*' || (t >= 'a' && t <= 'z'))) {
                error(std::string("tile '") + t + "' is not a castle tile");
                return;
            }
        std::memcpy(out, inside.c_str(), ROOM_COLS + 1);
    }

    template <std::size_t N>
    void text(const std::string& value, char (&out)[N], const char* what)
    {
        // N includes the closing NUL, so a field of 32 bytes takes at most 31 characters.
        if (value.size() >= N) {
            error(std::string("the ") + what + " has " + std::to_string(value.size()) + " characters, at most " +
                  std::to_string(N - 1) + " fit");
            return;
        }
        // Where char is signed, bytes from 128 up are negative and fail the first test; where it
        // is unsigned they fail the second.
        for (char c : value)
            if (c < 32 || c > 126) {
                error(std::string("the ") + what + " holds a character that is not plain ASCII");
                return;
            }
        // Clearing the whole field first supplies the NUL and leaves no old bytes behind a shorter
        // text.
        std::memset(out, 0, N);
        std::memcpy(out, value.data(), value.size());
    }

private:
    SourceLine where_;
    // Held by reference, so the Diagnostics must outlive the reader.
    Diagnostics& d_;
    bool ok_ = true;
};

// The texts between bars in `line`, in order, and the words before the first bar.
void split_bars(const std::string& line, std::string& before, std::vector<std::string>& rows)
{
    // Without a bar, `first` is npos: `before` becomes the whole line and `rows` stays empty,
    // which callers notice by counting the rows.
    const std::size_t first = line.find('|');
    before = line.substr(0, first);
    rows.clear();
    std::size_t at = first;
    while (at != std::string::npos) {
        const std::size_t end = line.find('|', at + 1);
        if (end == std::string::npos) {
            rows.push_back(line.substr(at + 1));  // unclosed: reported by its length
            break;
        }
        rows.push_back(line.substr(at + 1, end - at - 1));
        // The search resumes past the closing bar, so that bar is not taken for the next opening
        // one. For "a |b| |c|" the rows are "b" and "c", and what stands between the pairs is
        // dropped.
        at = line.find('|', end + 1);
    }
}

std::string rest_after(const std::string& line, const std::string& word)
{
    // `word` must occur in the line. Passing the line's first word makes the first match the
    // keyword itself, even if the text repeats it later.
    std::size_t at = line.find(word) + word.size();
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    return line.substr(at);
}

// Reads one place line into the record. The numbers come from the words before the first bar, so
// tile rows, which may hold spaces, do not upset the word count. Values are stored even when a
// check reports them.
void read_place(int part, const std::string& line, LineReader& in, CastlePlaces& p)
{
    std::string before;
    std::vector<std::string> rows;
    split_bars(line, before, rows);
    const std::vector<std::string> words = words_of(before);
    std::vector<int> v;
    switch (part) {
    case PART_START:
        if (in.numbers(words, 1, 3, v, "a room and the knight's x and y in pixels")) {
            p.start_room = in.room(v[0]);
            p.start_x = v[1];
            p.start_y = v[2];
            // Only the position inside the playfield is checked here.
            if (v[1] < 0 || v[1] > LAST_BOX_X || v[2] < 0 || v[2] > LAST_BOX_Y)
                in.error("the knight's box at x " + std::to_string(v[1]) + " y " + std::to_string(v[2]) +
                         " is not inside the playfield (x 0 to 736, y 0 to 544)");
        }
        break;
    case PART_GATE:
    case PART_WAND_ROW:
        if (in.numbers(words, 1, 2, v, "a room, a row and the row as it opens between bars")) {
            // The gate and the wand row share one syntax, and `part` picks which fields of the
            // places are filled.
            if (rows.size() != 1) {
                in.error("\"" + words[0] + "\" needs the opened row between bars");
                break;
            }
            (part == PART_GATE ? p.gate_room : p.wand_room_b) = in.room(v[0]);
            (part == PART_GATE ? p.gate_row : p.wand_b_row) = in.row(v[1]);
            in.tile_row(rows[0], part == PART_GATE ? p.gate_opened : p.wand_b_opened);
        }
        break;
    case PART_WAND_DOOR:
        if (in.numbers(words, 1, 2, v, "a room, the first of its four rows, and the edge and middle rows")) {
            if (rows.size() != 2) {
                in.error("\"wand-door\" needs the edge row and the middle row, each between bars");
                break;
            }
            p.wand_room_a = in.room(v[0]);
            p.wand_a_first_row = v[1];
            // The number is the first of four rows, so the last one must fit as well: 15 reaches
            // row 18 and passes, 16 would reach 19 and is refused.
            if (v[1] < 0 || v[1] + 3 >= ROWS)
                in.error("the four rows from row " + std::to_string(v[1]) + " do not fit the rows 0 to 18");
            in.tile_row(rows[0], p.wand_a_edge_row);
            in.tile_row(rows[1], p.wand_a_middle_row);
        }
        break;
    case PART_TRAP:
        if (in.numbers(words, 1, 3, v, "a room and the knight's x from and to, in pixels")) {
            p.trap_room = in.room(v[0]);
            p.trap_min_x = v[1];
            p.trap_max_x = v[2];
            // Both ends belong to the span, so equal values are allowed and make it one pixel
            // wide.
            if (v[1] < 0 || v[1] > v[2] || v[2] >= PLAYFIELD_COLS * TILE)
                in.error("the trap's x from " + std::to_string(v[1]) + " to " + std::to_string(v[2]) +
                         " is not a span inside the playfield (0 to 767)");
        }
        break;
    case PART_FLOOD:
        if (in.numbers(words, 1, 4, v, "two rows and the first and last column")) {
            p.flood_row_a = in.row(v[0]);
            p.flood_row_b = in.row(v[1]);
            p.flood_first_col = in.col(v[2]);
            p.flood_last_col = in.col(v[3]);
            // With the first column at 3, the last must be 5 or more, which leaves column 4
            // between the walls.
            if (v[3] < v[2] + 2)
                in.error("the flood needs water between its walls: the last column at least 2 past the first");
        }
        break;
    case PART_DARK_ROOM:
        if (in.numbers(words, 1, 3, v, "a room and its door's row and first column (the door is two tiles)")) {
            p.dark_room = in.room(v[0]);
            p.dark_door_row = in.row(v[1]);
            p.dark_door_col_a = in.col(v[2]);
            // The source gives only the first column and the second is derived. Column 24 is
            // therefore refused, as its neighbour 25 is outside the room.
            p.dark_door_col_b = in.col(v[2] + 1);
        }
        break;
    case PART_FAIRY_ROOMS:
        if (in.numbers(words, 1, 2, v, "the two Fairies' rooms")) {
            p.fairy_room_a = in.room(v[0]);
            p.fairy_room_b = in.room(v[1]);
        }
        break;
    default:
        if (in.numbers(words, 1, 1, v, "a room")) {
            // Maps each part that is just a room number to its field. Entries not set here are
            // null and are dereferenced below, so a new part that reaches this case needs its own
            // entry.
            int32_t* rooms[PART_COUNT] = {};
            rooms[PART_WAY_OUT] = &p.way_out_room;
            rooms[PART_VAMPIRE_ROOM] = &p.vampire_room;
            rooms[PART_WINDOW_ROOM] = &p.window_room;
            rooms[PART_STATUE_ROOM] = &p.statue_room;
            rooms[PART_SHELVES_ROOM] = &p.shelves_room;
            rooms[PART_WRITING_ROOM] = &p.writing_room;
            rooms[PART_BLOOD_ROOM] = &p.blood_room;
            *rooms[part] = in.room(v[0]);
        }
    }
}

// "NAME: fields", the name given back and the fields as words.
bool named_fields(const std::string& line, const std::string& keyword, std::string& name,
                  std::vector<std::string>& fields, LineReader& in)
{
    // The line must begin with the keyword, because the name is cut out by the keyword's length.
    // The first colon ends the name.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        in.error("expected \"" + keyword + " NAME: ...\", found \"" + line + "\"");
        return false;
    }
    std::istringstream head(line.substr(keyword.size(), colon - keyword.size()));
    name.clear();
    // Joins the words with single spaces, so extra spacing in the source does not keep a name from
    // matching.
    for (std::string w; head >> w;)
        name += (name.empty() ? "" : " ") + w;
    fields = words_of(line.substr(colon + 1));
    return true;
}

// Reads "key value" pairs; false (with an error) on a key not in `keys` or a missing value.
bool field_numbers(const std::vector<std::string>& fields, std::size_t end, const std::vector<std::string>& keys,
                   std::vector<int>& values, std::vector<bool>& given, LineReader& in)
{
    // A field left out reads as 0, and only `given` tells it from a written 0. Fields may come in
    // any order.
    values.assign(keys.size(), 0);
    given.assign(keys.size(), false);
    for (std::size_t i = 0; i < end; i += 2) {
        std::size_t k = 0;
        while (k < keys.size() && keys[k] != fields[i])
            ++k;
        int v = 0;
        // Three mistakes share this message: an unknown key, a key without a value before `end`,
        // and a value that is not a whole number.
        if (k == keys.size() || i + 1 >= end || !whole_number(fields[i + 1], v)) {
            in.error("\"" + fields[i] + "\" is not a field with a number here");
            return false;
        }
        values[k] = v;
        given[k] = true;
    }
    return true;
}

void read_item(const std::string& line, const SourceLine& where, LineReader& in, Castle& castle)
{
    std::string name;
    std::vector<std::string> fields;
    if (!named_fields(line, "item", name, fields, in))
        return;
    // The index of the matching name is also the item's slot in the record and in item_lines, and
    // later determines its flag and sprite.
    int index = -1;
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (name == item_kind_name(i))
            index = i;
    if (index < 0) {
        in.error("\"" + name + "\" is not one of the game's 22 items");
        return;
    }
    if (castle.item_lines[index].line) {
        in.error("the " + name + " is placed twice (first at " + castle.item_lines[index].file + ":" +
                 std::to_string(castle.item_lines[index].line) + ")");
        return;
    }
    const bool hidden = !fields.empty() && fields[0] == "hidden";
    std::vector<int> v;
    std::vector<bool> given;
    ItemRecord& it = castle.record.items[index];
    if (hidden) {
        int room = 0;
        // The size test must come first: it guards both fields[1] and the iterator at begin() + 2.
        if (fields.size() < 2 || !whole_number(fields[1], room) ||
            !field_numbers(std::vector<std::string>(fields.begin() + 2, fields.end()), fields.size() - 2,
                           {"row", "col"}, v, given, in)) {
            // field_numbers has already reported its own errors. This message is for a room that
            // is missing or not a number, and so avoids a second one for the same mistake.
            if (in.ok())
                in.error("expected \"item " + name + ": hidden ROOM\"");
            return;
        }
        // Hiding is encoded in the room number itself, by adding the base; check_castle_parts
        // takes the room back out with hiding_room. Row and col are optional here and stay 0 when
        // left out.
        it.room = HIDDEN_ROOM_BASE + in.room(room);
        it.row = v[0];
        it.col = v[1];
    } else {
        if (!field_numbers(fields, fields.size(), {"room", "row", "col"}, v, given, in))
            return;
        if (!given[0] || !given[1] || !given[2]) {
            in.error("expected \"item " + name + ": room ROOM row ROW col COL\" or \"hidden ROOM\"");
            return;
        }
        it.room = in.room(v[0]);
        it.row = v[1];
        it.col = v[2];
        // Item positions count from 1, unlike the monsters' and the places', so row() and col()
        // cannot check them.
        if (v[1] < 1 || v[1] > ROWS || v[2] < 1 || v[2] > COLS)
            in.error("the " + name + "'s row and col count from 1: row 1 to 19, col 1 to 25");
    }
    // Recorded last, so a line given up on above does not count as placing the item, and a later
    // line for it is not called a duplicate.
    castle.item_lines[index] = where;
}

void read_monster(const std::string& line, const SourceLine& where, LineReader& in, Castle& castle)
{
    std::string kind;
    std::vector<std::string> fields;
    if (!named_fields(line, "monster", kind, fields, in))
        return;
    // The word "name" divides the line: key and value pairs before it, free words after it. If it
    // is missing, name_at equals the number of fields.
    std::size_t name_at = 0;
    while (name_at < fields.size() && fields[name_at] != "name")
        ++name_at;
    std::vector<int> v;
    std::vector<bool> given;
    if (!field_numbers(fields, name_at, {"room", "x", "y", "hp", "points", "damage", "look"}, v, given, in))
        return;
    for (bool g : given)
        if (!g) {
            in.error("a monster needs room, x, y, hp, points, damage and look, then its name");
            return;
        }
    // Slots are fixed by kind: chasers from 0 in the order written, the vampire at 8, the fairies
    // at 9 and 10. The second fairy finds fairies_seen at 1 and takes slot 10. A slot taken here
    // stays taken even if a later check reports the line.
    int index = -1;
    if (kind == "chaser" && castle.chasers_seen < MOVING_MONSTERS)
        index = castle.chasers_seen++;
    else if (kind == "vampire" && !castle.monster_lines[8].line)
        index = 8;
    else if (kind == "fairy" && castle.fairies_seen < 2)
        index = 9 + castle.fairies_seen++;
    if (index < 0) {
        in.error("\"" + kind + "\" is not a kind with a slot left: 8 chasers, 1 vampire and 2 fairies");
        return;
    }
    MonsterRecord& m = castle.record.monsters[index];
    m.room = in.room(v[0]);
    // Here x and y are tile columns and rows counted from 0, not pixels as in the start line.
    m.x = in.col(v[1]);
    m.y = in.row(v[2]);
    m.hit_points = v[3];
    m.points = v[4];
    m.damage = v[5];
    m.sprite_set = v[6];
    const int look = monster_fixed_look(index);
    // A look of 0 or more from monster_fixed_look is the only one accepted for that slot; a
    // negative one means the look may be chosen within the chasers' range.
    if (look >= 0 ? v[6] != look : (v[6] < 0 || v[6] >= CHASER_LOOKS))
        in.error(look >= 0 ? "a " + kind + " has look " + std::to_string(look)
                           : std::string("a chaser's look is 0 to 5"));
    if (v[3] < 0 || v[3] > 30000 || v[4] < 0 || v[4] > 30000 || v[5] < 0 || v[5] > 1000)
        in.error("hp and points are 0 to 30000, damage 0 to 1000");
    // Without the word "name", name_at + 1 would point past the end. The clamp gives an empty list
    // instead, which is reported next.
    std::vector<std::string> names(fields.begin() + std::min(name_at + 1, fields.size()), fields.end());
    if (names.empty()) {
        in.error("a monster's line ends in \"name [ADJECTIVE] NAME\"");
        return;
    }
    // The last word is the name and those before it form the adjective: "name big old rat" gives
    // "big old" and "rat". A single word leaves the adjective empty.
    std::string adjective;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        adjective += (adjective.empty() ? "" : " ") + names[i];
    in.text(adjective, m.adjective, "monster's adjective");
    in.text(names.back(), m.name, "monster's name");
    castle.monster_lines[index] = where;
}

}  // namespace

// True means the line was recognised, not that it was correct; mistakes show only in the
// diagnostics. False, for a blank line or an unknown first word, leaves the line to the caller.
bool parse_castle_line(const std::string& line, const SourceLine& where, Castle& castle, Diagnostics& d)
{
    const std::vector<std::string> words = words_of(line);
    if (words.empty())
        return false;
    LineReader in(where, d);
    if (words[0] == "item") {
        read_item(line, where, in, castle);
        return true;
    }
    if (words[0] == "monster") {
        read_monster(line, where, in, castle);
        return true;
    }
    int part = 0;
    while (part < PART_COUNT && words[0] != PART_WORDS[part])
        ++part;
    if (part == PART_COUNT)
        return false;
    SourceLine& seen = castle.part_lines[part];
    if (seen.line) {
        in.error("\"" + words[0] + "\" is written twice (first at " + seen.file + ":" + std::to_string(seen.line) +
                 ")");
        return true;
    }
    // Marked before the values are read, so a line with bad values still counts as written. A
    // second line for the part is then a duplicate, and the part is not also reported as missing.
    seen = where;
    CastleRecord& r = castle.record;
    // Taken from the raw line rather than the split words, so that spacing inside a title or
    // description is kept.
    const std::string rest = rest_after(line, words[0]);
    switch (part) {
    case PART_FORMAT:
        // Compared as text, so "01" is refused although it is the same number.
        if (rest != std::to_string(CASTLE_FORMAT_VERSION))
            in.error("format \"" + rest + "\" is not " + std::to_string(CASTLE_FORMAT_VERSION) +
                     ", the version this game plays");
        r.format_version = CASTLE_FORMAT_VERSION;
        break;
    case PART_TITLE: in.text(rest, r.title, "title"); break;
    case PART_AUTHOR: in.text(rest, r.author, "author"); break;
    case PART_DESCRIPTION: in.text(rest, r.description, "description"); break;
    // Only places get here. The four header parts are handled above, and read_place has no entry
    // for them.
    default: read_place(part, line, in, r.places);
    }
    return true;
}

// Works in two stages: first that everything was written, then the derived fields and the rooms
// named. Run it after the last source, since any part may stand in any of them.
void check_castle_parts(Castle& castle, Diagnostics& d)
{
    for (int part = 0; part < PART_COUNT; ++part)
        if (!castle.part_lines[part].line)
            d.error(castle.first_source, std::string("the castle has no \"") + PART_WORDS[part] + "\" line");
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (!castle.item_lines[i].line)
            d.error(castle.first_source, std::string("the ") + item_kind_name(i) + " is placed nowhere (\"item " +
                                             item_kind_name(i) + ": ...\")");
    for (int i = 0; i < MONSTER_COUNT; ++i)
        if (!castle.monster_lines[i].line)
            d.error(castle.first_source, std::string("the castle has ") +
                                             (i < 8    ? std::to_string(castle.chasers_seen) + " of the 8 chasers"
                                              : i == 8 ? "no vampire"
                                                       : std::to_string(castle.fairies_seen) + " of the 2 fairies"));
    // The rest needs a complete record. An item that was never placed still has room 0, and
    // castle.room(0) would index before the array.
    if (!d.empty())
        return;
    CastleRecord& r = castle.record;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        ItemRecord& it = r.items[i];
        std::snprintf(it.name, sizeof it.name, "%s", item_kind_name(i));
        // Each item has its own bit, so a set of items fits one 32-bit integer: item 3 gets 1 <<
        // 3, which is 8.
        it.flag = int32_t(1) << i;
        it.sprite = i;
    }
    for (int i = 0; i < MONSTER_COUNT; ++i)
        r.monsters[i].kind = int32_t(1) << i;
    // Counted from `defined`, so the slots that were merely filled with wall are left out.
    r.rooms_used = 0;
    for (const CastleRoom& room : castle.rooms)
        r.rooms_used += room.defined ? 1 : 0;
    // Every place, item and monster in a room the castle has.
    const CastlePlaces& p = r.places;
    // Pairs each room with the part that names it, so that an error points to that line. The flood
    // is missing because its line names no room.
    const struct {
        int room;
        int part;
    } places[] = {{p.start_room, PART_START},          {p.gate_room, PART_GATE},
                  {p.way_out_room, PART_WAY_OUT},      {p.trap_room, PART_TRAP},
                  {p.dark_room, PART_DARK_ROOM},       {p.wand_room_a, PART_WAND_DOOR},
                  {p.wand_room_b, PART_WAND_ROW},      {p.vampire_room, PART_VAMPIRE_ROOM},
                  {p.fairy_room_a, PART_FAIRY_ROOMS},  {p.fairy_room_b, PART_FAIRY_ROOMS},
                  {p.window_room, PART_WINDOW_ROOM},   {p.statue_room, PART_STATUE_ROOM},
                  {p.shelves_room, PART_SHELVES_ROOM}, {p.writing_room, PART_WRITING_ROOM},
                  {p.blood_room, PART_BLOOD_ROOM}};
    // The way out is exempt and may name a room that the castle does not define.
    for (const auto& place : places)
        if (!castle.room(place.room).defined && place.room != p.way_out_room)
            d.error(castle.part_lines[place.part], "\"" + std::string(PART_WORDS[place.part]) + "\" names room " +
                                                       std::to_string(place.room) + ", which the castle does not have");
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = r.items[i];
        // A hidden item's room field holds the base plus the room, so it must be decoded before it
        // can be used as an index.
        const int n = item_hidden(it) ? hiding_room(it) : it.room;
        if (!castle.room(n).defined)
            d.error(castle.item_lines[i], std::string("the ") + it.name + " is in room " + std::to_string(n) +
                                              ", which the castle does not have");
    }
    for (int i = 0; i < MONSTER_COUNT; ++i)
        if (!castle.room(r.monsters[i].room).defined)
            d.error(castle.monster_lines[i], std::string("the ") + r.monsters[i].name + " stands in room " +
                                                 std::to_string(r.monsters[i].room) +
                                                 ", which the castle does not have");
    // The record as a whole is checked last, once its derived fields are filled and its rooms are
    // known to exist. An empty answer means it passed; otherwise the text is the message, blamed
    // on the first source.
    if (d.empty()) {
        const std::string why = check_castle_record(r);
        if (!why.empty())
            d.error(castle.first_source, why);
    }
}

}  // namespace castlec
