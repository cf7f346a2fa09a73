// castle.dat, all numbers little-endian 32-bit, texts NUL-padded to their fields:
//   "DRVCASTL", format version, title (32), author (32), description (80),
//   the places in CastlePlaces's order (the three opened rows 26 bytes each),
//   22 items (name 20, flag, sprite, row, col, room),
//   11 monsters (adjective 10, name 10, kind, sprite set, y, x, damage, hit points, points,
//   room, dir, frame, state), rooms used, and the FNV-1a hash of every byte before it.
#include "state/castle_codec.h"

#include <cstdio>
#include <cstring>

#include "state/le_bytes.h"

namespace {

// Eight characters with no closing NUL, so sizeof is exactly 8, and both the writer and the memcmp
// in the reader use the whole array.
constexpr char CASTLE_MAGIC[8] = {'D', 'R', 'V', 'C', 'A', 'S', 'T', 'L'};

// The index is the item's slot and ties three things together: check_record_items wants this name,
// the flag 1 << index and the sprite equal to index in that slot. For example "Key" is slot 5, so
// its flag is 32 and its sprite 5. Reordering the names would make existing castle files fail the
// check.
const char* const ITEM_KIND_NAMES[ITEM_COUNT] = {
    "Lamp",        "Scepter",     "Book",         "Magic Wand",    "Sword",    "Key",
    "Eye Glasses", "Helmet",      "Wine Flask",   "Crystal Ball",  "Necklace", "Holy Cross",
    "Diamond",     "Silver Bars", "Ruby",         "Jade Figurine", "Harp",     "Hourglass",
    "Large Gem",   "Goldbar",     "Fancy Goblet", "Crown"};

// The places' numbers and rows, in file order.
struct PlaceField {
    // Names the place in the fault messages about rows of tiles; it is not written to the file.
    const char* name;
    // Exactly one of number and row is set in an entry of the table, and the other is nullptr. The
    // writer and the reader test number and take row otherwise, so an entry with neither would
    // dereference a null member pointer.
    int32_t CastlePlaces::*number;
    // One extra byte for the closing NUL, which is stored in the file with the tiles.
    char (CastlePlaces::*row)[ROOM_COLS + 1];
};
// clang-format off
const PlaceField PLACE_FIELDS[] = {
    {"start room", &CastlePlaces::start_room, nullptr},
    {"start x", &CastlePlaces::start_x, nullptr},
    {"start y", &CastlePlaces::start_y, nullptr},
    {"gate room", &CastlePlaces::gate_room, nullptr},
    {"gate row", &CastlePlaces::gate_row, nullptr},
    {"gate opened", nullptr, &CastlePlaces::gate_opened},
    {"Vampire's room", &CastlePlaces::vampire_room, nullptr},
    {"first Fairy room", &CastlePlaces::fairy_room_a, nullptr},
    {"second Fairy room", &CastlePlaces::fairy_room_b, nullptr},
    {"first wand room", &CastlePlaces::wand_room_a, nullptr},
    {"first wand row", &CastlePlaces::wand_a_first_row, nullptr},
    {"wand edge row", nullptr, &CastlePlaces::wand_a_edge_row},
    {"wand middle row", nullptr, &CastlePlaces::wand_a_middle_row},
    {"second wand room", &CastlePlaces::wand_room_b, nullptr},
    {"second wand row", &CastlePlaces::wand_b_row, nullptr},
    {"second wand opened", nullptr, &CastlePlaces::wand_b_opened},
    {"dark room", &CastlePlaces::dark_room, nullptr},
    {"dark door row", &CastlePlaces::dark_door_row, nullptr},
    {"dark door column a", &CastlePlaces::dark_door_col_a, nullptr},
    {"dark door column b", &CastlePlaces::dark_door_col_b, nullptr},
    {"trap room", &CastlePlaces::trap_room, nullptr},
    {"trap min x", &CastlePlaces::trap_min_x, nullptr},
    {"trap max x", &CastlePlaces::trap_max_x, nullptr},
    {"flood row a", &CastlePlaces::flood_row_a, nullptr},
    {"flood row b", &CastlePlaces::flood_row_b, nullptr},
    {"flood first column", &CastlePlaces::flood_first_col, nullptr},
    {"flood last column", &CastlePlaces::flood_last_col, nullptr},
    {"window room", &CastlePlaces::window_room, nullptr},
    {"way out", &CastlePlaces::way_out_room, nullptr},
    {"statue room", &CastlePlaces::statue_room, nullptr},
    {"shelves room", &CastlePlaces::shelves_room, nullptr},
    {"writing room", &CastlePlaces::writing_room, nullptr},
    {"blood room", &CastlePlaces::blood_room, nullptr},
};
// clang-format on

template <std::size_t N>
void put_text(std::vector<unsigned char>& out, const char (&text)[N])
{
    // The whole array goes out, including the NUL and whatever follows it, so a field has the same
    // length in the file however short its text is. Bytes after the NUL therefore count in the
    // checksum too.
    for (std::size_t i = 0; i < N; ++i)
        out.push_back(static_cast<unsigned char>(text[i]));
}

// Reads a field of N bytes; the caller has checked they are there.
template <std::size_t N>
void take_text(const unsigned char*& p, char (&text)[N])
{
    // Copies raw bytes and adds no NUL, so a text from a file may be unterminated until ended()
    // has accepted it.
    std::memcpy(text, p, N);
    p += N;
}

// Takes the cursor by reference and moves it on, so the order of the calls is the file's layout.
int32_t take_number(const unsigned char*& p)
{
    // The file stores the bits unsigned; the cast brings negative values back, so FFFFFFFF reads
    // as -1 and the range checks can refuse it.
    const int32_t v = static_cast<int32_t>(get_le32(p));
    p += 4;
    return v;
}

template <std::size_t N>
bool ended(const char (&text)[N])
{
    // The search stops at the field's size, so it can be asked of a text that has no NUL, where
    // strlen would run on into the next field.
    return std::memchr(text, '\0', N) != nullptr;
}

bool castle_tile(char t) { return t == ' ' || t == '#' || t == '*' || (t >= 'a' && t <= 'z'); }

// Rooms count from 1, so a zeroed field is refused, unlike rows and columns of places, where 0 is
// valid.
bool room_number(int32_t n) { return n >= 1 && n <= ROOM_COUNT; }

// A message of a format whose only conversions are one %s and then at most two %ld.
std::string fault(const char* format, const char* what, long a = 0, long b = 0)
{
    // A longer message is cut to 159 characters. Arguments the format does not use are ignored,
    // which is why a and b can default to 0; what must be NUL-terminated.
    char line[160];
    std::snprintf(line, sizeof line, format, what, a, b);
    return line;
}

// A message of a format whose only conversions are at most two %ld.
std::string fault_n(const char* format, long a, long b = 0)
{
    char line[160];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

// Returns the first fault found, or an empty text when the places pass. It judges the numbers and
// rows by themselves; whether the rooms really have a door or a gate at those tiles is not looked
// at here.
std::string check_record_places(const CastlePlaces& p)
{
    for (const PlaceField& f : PLACE_FIELDS)
        if (f.row) {
            const char* row = p.*(f.row);
            if (std::strlen(row) != static_cast<std::size_t>(ROOM_COLS))
                return fault("the %s is not a row of 25 tiles", f.name);
            for (int c = 0; c < ROOM_COLS; ++c)
                if (!castle_tile(row[c]))
                    return fault("the %s holds a character that is no castle tile", f.name);
        }
    const int32_t rooms[] = {p.start_room,   p.gate_room,   p.vampire_room, p.fairy_room_a, p.fairy_room_b,
                             p.wand_room_a,  p.wand_room_b, p.dark_room,    p.trap_room,    p.window_room,
                             p.way_out_room, p.statue_room, p.shelves_room, p.writing_room, p.blood_room};
    for (int32_t n : rooms)
        if (!room_number(n))
            return fault_n("a place names room %ld, which is not one of the castle's 84", n);
    const int32_t rows[] = {p.gate_row, p.wand_b_row, p.dark_door_row, p.flood_row_a, p.flood_row_b};
    for (int32_t r : rows)
        if (r < 0 || r >= ROOM_ROWS)
            return fault_n("a place names row %ld, outside the rows 0 to 18", r);
    if (p.wand_a_first_row < 0 || p.wand_a_first_row + 3 >= ROOM_ROWS)
        return fault_n("the first wand room's four rows from row %ld do not fit the rows 0 to 18", p.wand_a_first_row);
    const int32_t cols[] = {p.dark_door_col_a, p.dark_door_col_b, p.flood_first_col, p.flood_last_col};
    for (int32_t c : cols)
        if (c < 0 || c >= ROOM_COLS)
            return fault_n("a place names column %ld, outside the columns 0 to 24", c);
    // The loop above has already bounded both columns, so the sum cannot overflow. Column a can be
    // 23 at most: with 24, b would have to be 25, which that loop refuses.
    if (p.dark_door_col_b != p.dark_door_col_a + 1)
        return fault_n("the dark room's door is two tiles side by side, not columns %ld and %ld", p.dark_door_col_a,
                       p.dark_door_col_b);
    // The two columns are the walls, so at least one column must lie between them: 5 and 7 leave
    // column 6, while 5 and 6 are refused.
    if (p.flood_last_col < p.flood_first_col + 2)
        return fault_n("the flood's columns %ld to %ld leave no water between its walls", p.flood_first_col,
                       p.flood_last_col);
    // The span is in pixels, not tiles, hence the product with TILE. Equal ends are allowed.
    if (p.trap_min_x > p.trap_max_x || p.trap_min_x < 0 || p.trap_max_x >= PLAYFIELD_COLS * TILE)
        return fault_n("the trap's span of x %ld to %ld is not inside the playfield", p.trap_min_x, p.trap_max_x);
    if (p.start_x < 0 || p.start_y < 0 || p.start_x > LAST_BOX_X || p.start_y > LAST_BOX_Y)
        return fault_n("the knight's start at x %ld y %ld is not inside the playfield", p.start_x, p.start_y);
    return "";
}

std::string check_record_items(const ItemRecord (&items)[ITEM_COUNT])
{
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = items[i];
        // ended() must come first: strcmp may then read the name without leaving its field.
        if (!ended(it.name) || std::strcmp(it.name, ITEM_KIND_NAMES[i]) != 0)
            return fault("the %s is not in its slot, %ld", ITEM_KIND_NAMES[i], i);
        if (it.flag != (int32_t(1) << i) || it.sprite != i)
            return fault("the %s's flag or picture is not its own", ITEM_KIND_NAMES[i]);
        // A room above 100 marks a hidden item, with the real room number 100 lower: 105 stands
        // for room 5. Values from 101 to 184 pass this way, while 85 to 100 are neither form and
        // are refused.
        const bool hidden = it.room > 100 && room_number(it.room - 100);
        if (!hidden && !room_number(it.room))
            return fault("the %s lies in room %ld, which is not one of the castle's 84", ITEM_KIND_NAMES[i], it.room);
        // Items count rows and columns from 1, whereas monsters and places count from 0. A hidden
        // item's row and column are not checked.
        if (!hidden && (it.row < 1 || it.row > ROOM_ROWS || it.col < 1 || it.col > ROOM_COLS))
            return fault("the %s lies at row %ld column %ld, outside the room (counted from 1)", ITEM_KIND_NAMES[i],
                         it.row, it.col);
    }
    return "";
}

std::string check_record_monsters(const MonsterRecord (&monsters)[MONSTER_COUNT])
{
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord& m = monsters[i];
        // Comes before the other checks because their messages print m.name with %s, which needs
        // its NUL.
        if (!ended(m.adjective) || !ended(m.name))
            return fault_n("monster %ld's adjective or name runs past its field", i);
        // One bit for each slot: monster 3 must have kind 8.
        if (m.kind != (int32_t(1) << i))
            return fault_n("monster %ld is not of its slot's kind", i);
        // A fixed look must match exactly; -1 means the slot may wear any sprite set from 0 up to
        // CHASER_LOOKS - 1.
        const int look = monster_fixed_look(i);
        if (look >= 0 ? m.sprite_set != look : (m.sprite_set < 0 || m.sprite_set >= CHASER_LOOKS))
            return fault("the %s has a look (sprite set %ld) not of its kind", m.name, m.sprite_set);
        if (!room_number(m.room))
            return fault("the %s stands in room %ld, which is not one of the castle's 84", m.name, m.room);
        // These are tiles, with x the column and y the row, both from 0.
        if (m.x < 0 || m.x >= ROOM_COLS || m.y < 0 || m.y >= ROOM_ROWS)
            return fault("the %s stands at column %ld row %ld, outside its room", m.name, m.x, m.y);
        if (m.damage < 0 || m.damage > 1000 || m.hit_points < 0 || m.hit_points > 30000 || m.points < 0 ||
            m.points > 30000)
            return fault("the %s's damage, hit points or points are out of range (%ld)", m.name, m.hit_points);
        // The three fields are stored in the file but must be zero, so a castle cannot start a
        // monster in mid-movement.
        if (m.dir != 0 || m.frame != 0 || m.state != 0)
            return fault("the %s does not start facing up, at rest", m.name);
    }
    return "";
}

}  // namespace

// An index outside the slots gives an empty text rather than a null pointer.
const char* item_kind_name(int index) { return index >= 0 && index < ITEM_COUNT ? ITEM_KIND_NAMES[index] : ""; }

// Slots 0 to 7 have no fixed look (-1), slot 8 has sprite set 6, and later slots have 7. The index
// is not range-checked, so callers pass a valid slot.
int monster_fixed_look(int index) { return index < 8 ? -1 : index == 8 ? 6 : 7; }

// The hash argument is the running value, so a second call can carry on from the first one's
// result; with size 0 it comes back unchanged.
uint32_t fnv1a(const unsigned char* bytes, std::size_t size, uint32_t hash)
{
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        // The product wraps at 32 bits, as FNV-1a needs. Swapping this with the XOR above would
        // give a different hash and make existing files look damaged.
        hash *= 16777619u;
    }
    return hash;
}

// The rooms' hash is the starting value for the record's, which equals one hash over the rooms'
// bytes followed by the record's. Changing the order changes the identity of every castle.
uint32_t castle_identity(const std::vector<unsigned char>& room_bytes, const std::vector<unsigned char>& record_bytes)
{
    return fnv1a(record_bytes.data(), record_bytes.size(), fnv1a(room_bytes.data(), room_bytes.size()));
}

// Writes the record as it stands, without checking it; check_castle_record is the caller's to run.
// The identity is not part of the bytes.
std::vector<unsigned char> castle_record_bytes(const CastleRecord& r)
{
    std::vector<unsigned char> out(CASTLE_MAGIC, CASTLE_MAGIC + sizeof CASTLE_MAGIC);
    put_le32(out, static_cast<uint32_t>(r.format_version));
    put_text(out, r.title);
    put_text(out, r.author);
    put_text(out, r.description);
    for (const PlaceField& f : PLACE_FIELDS) {
        if (f.number)
            put_le32(out, static_cast<uint32_t>(r.places.*(f.number)));
        else
            put_text(out, r.places.*(f.row));
    }
    for (const ItemRecord& it : r.items) {
        put_text(out, it.name);
        // This order, and the monsters' below with y before x, must match the lists in
        // castle_record_from_bytes. A mismatch would swap fields while the checksum still agreed.
        for (int32_t v : {it.flag, it.sprite, it.row, it.col, it.room})
            put_le32(out, static_cast<uint32_t>(v));
    }
    for (const MonsterRecord& m : r.monsters) {
        put_text(out, m.adjective);
        put_text(out, m.name);
        for (int32_t v :
             {m.kind, m.sprite_set, m.y, m.x, m.damage, m.hit_points, m.points, m.room, m.dir, m.frame, m.state})
            put_le32(out, static_cast<uint32_t>(v));
    }
    put_le32(out, static_cast<uint32_t>(r.rooms_used));
    // The hash is computed before put_le32 appends it, so it covers everything up to and including
    // rooms_used but not itself.
    put_le32(out, fnv1a(out.data(), out.size()));
    return out;
}

// Gives the first fault, or an empty text. The format version is not tested here but in
// castle_record_from_bytes.
std::string check_castle_record(const CastleRecord& r)
{
    if (!ended(r.title) || !ended(r.author) || !ended(r.description))
        return "the title, author or description runs past its field";
    if (r.rooms_used < 1 || r.rooms_used > ROOM_COUNT)
        return "the count of rooms used is not 1 to 84";
    std::string why = check_record_places(r.places);
    if (why.empty())
        why = check_record_items(r.items);
    if (why.empty())
        why = check_record_monsters(r.monsters);
    return why;
}

// Tests run from the whole file down to single values: size, magic, checksum, version, then
// contents. The record is built in a local copy, so on a fault the caller's out is unchanged.
std::string castle_record_from_bytes(const unsigned char* bytes, std::size_t size, CastleRecord& out)
{
    // The exact size has to be settled first: the steps below read the magic, the last four bytes
    // and the fixed fields without looking at size again.
    if (size != CASTLE_RECORD_FILE_BYTES)
        return fault_n("the file holds %ld bytes, not the %ld of a castle record", static_cast<long>(size),
                       static_cast<long>(CASTLE_RECORD_FILE_BYTES));
    if (std::memcmp(bytes, CASTLE_MAGIC, sizeof CASTLE_MAGIC) != 0)
        return "the file is no castle record";
    // The last four bytes hold the hash of all the bytes before them, hence size - 4 both as the
    // length and as the position.
    if (fnv1a(bytes, size - 4) != get_le32(bytes + size - 4))
        return "the file is damaged (its checksum differs)";
    const unsigned char* p = bytes + sizeof CASTLE_MAGIC;
    CastleRecord r{};
    r.format_version = take_number(p);
    if (r.format_version != CASTLE_FORMAT_VERSION)
        return fault_n("the castle's format version is %ld; this game plays version %ld", r.format_version,
                       CASTLE_FORMAT_VERSION);
    take_text(p, r.title);
    take_text(p, r.author);
    take_text(p, r.description);
    // The same table drives the writer, so an entry added to it changes both sides together, and
    // with them the length of the file.
    for (const PlaceField& f : PLACE_FIELDS) {
        if (f.number)
            r.places.*(f.number) = take_number(p);
        else
            take_text(p, r.places.*(f.row));
    }
    for (ItemRecord& it : r.items) {
        take_text(p, it.name);
        for (int32_t* v : {&it.flag, &it.sprite, &it.row, &it.col, &it.room})
            *v = take_number(p);
    }
    for (MonsterRecord& m : r.monsters) {
        take_text(p, m.adjective);
        take_text(p, m.name);
        for (int32_t* v : {&m.kind, &m.sprite_set, &m.y, &m.x, &m.damage, &m.hit_points, &m.points, &m.room, &m.dir,
                           &m.frame, &m.state})
            *v = take_number(p);
    }
    r.rooms_used = take_number(p);
    // A matching checksum proves that the bytes are as written, not that the values are playable,
    // so the contents are still checked.
    const std::string why = check_castle_record(r);
    if (!why.empty())
        return why;
    // The identity is not in the file; without this line the assignment below would replace the
    // caller's value with zero.
    r.identity = out.identity;
    out = r;
    return "";
}
