// Drop, Use, Look Item and Wear Item.
#include "items/item_commands.h"

#include <cstdio>
#include <initializer_list>

#include "state/monster_table.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "state/castle_record.h"
#include "world/tiles.h"

namespace {

// Carries out the item commands by changing the game's records directly and answering with a pair
// of message lines. Dropping turns a carried item back into a letter tile; using one may rewrite
// rows of the room's tiles or drive monsters off, depending on the room; looking and wearing work
// from tables. The worn flags link the commands: wearing sets them, dropping clears them, and
// looking at the book reads them.
struct Lines {
    const char* line1;
    const char* line2;
};

// The :: is needed: inside this namespace the plain name finds this overload first and hides the
// one taking two strings.
void say(const Lines& lines) { ::say(lines.line1, lines.line2); }

// Rooms count from 1 and rows from 0. At most ROOM_COLS characters are written, then a terminating
// zero.
void write_row(int room, int row, const char* text)
{
    std::snprintf(game.rooms[room - 1].tiles[row], ROOM_COLS + 1, "%s", text);
}

const Lines silly_waving = {"Don't You Feel Silly Waving", "That Thing Around!"};
const Lines wand_opens = {"As You Wave The Magic Wand,", "A Door Opens In A Puff Of Smoke!"};

// Indexed by item number, so the order must follow the item table; a missing entry would leave
// null pointers for its lines.
const Lines item_descriptions[ITEM_COUNT] = {
    {"The Lamp Is Magically Lit", ""},
    {"A Firey Ruby Sits Atop", "This Powerful Scepter"},
    {"The Words Are Too Blurry", "To Read"},
    {"A Magical Silver Wand!", ""},
    {"A Solid Steel Sword!", ""},
    {"A Rusty Looking Key!", ""},
    {"A Pair of Bifocals!", ""},
    {"A Solid Looking Helmet!", ""},
    {"A Magical Wine Flask!", ""},
    {"You See A Man In A Winding", "Passage, Waving A Wand!"},
    {"There Is An Inscription On The Back!", "\"Protection From Traps!\""},
    {"A Gold Cross With Four", "Gems Set In The Points"},
    {"A Flawless Perfect Cut Diamond!", ""},
    {"Two Solid Silver Bars!", ""},
    {"A Large Beautiful Ruby!", ""},
    {"A Solid Jade Figurine", "With Sapphires For Eyes!"},
    {"A Solid Gold Harp!", ""},
    {"A Gold HourGlass With", "Diamond Sand!"},
    {"A Very Large Priceless Gem!", ""},
    {"It Is A Solid Gold Bar!", ""},
    {"It Is Made Out of Gold!", ""},
    {"It Is Made Out Of Gold", "With Rubys Attached!"},
};
const Lines book_read = {"Book Title: \"The Gate\"", "   --Wave Scepter--   "};

// An item without an entry in the table of these cannot be worn.
struct Wearable {
    int item;
    Lines lines;
};
const Wearable wearables[] = {
    {ITEM_NECKLACE, {"For Some Reason, You Feel", "Safe Wearing The Necklace!"}},
    {ITEM_EYE_GLASSES, {"You Put On the Eye Glasses", "And You Can See Better!"}},
    {ITEM_HELMET, {"You Are Now Wearing", "The Helmet!"}},
};

bool valid_item(int i) { return i >= 0 && i < ITEM_COUNT; }

}  // namespace

TileSpot drop_target(int x, int y, int dir)
{
    // For a box over columns 3 to 4 and rows 5 to 6, facing up starts at (3, 5) and gives (3, 4);
    // facing right starts at (4, 6) and gives (5, 6).
    const bool corner_top_left = dir == DIR_UP || dir == DIR_LEFT;
    const BoxTiles box = box_tiles(x, y);
    TileSpot t{corner_top_left ? box.first_col : box.last_col, corner_top_left ? box.first_row : box.last_row};
    switch (dir) {
    case DIR_UP: --t.row; break;
    case DIR_DOWN: ++t.row; break;
    case DIR_LEFT: --t.col; break;
    default: ++t.col; break;
    }
    return t;
}

void drop_item(int i)
{
    if (!valid_item(i))
        return;
    const TileSpot target = drop_target(game.player_x, game.player_y, game.player_dir);
    const int col = target.col, row = target.row;
    // This must come before the write below, since the target may lie outside the room.
    if (tile_at(col, row) != TILE_FLOOR)
        return;
    ItemRecord& it = game.items[i];
    // Sprite 2 becomes 'C', the letter by which the room's drawing and the pick-up find the item
    // again.
    current_room_record().tiles[row][col] = static_cast<char>('A' + it.sprite);
    it.col = col;
    it.row = row;
    it.room = game.current_room;
    // The flag and the count have to change together, and the count drops without a look at the
    // flag, so the item must be a carried one.
    game.carried &= ~it.flag;
    --game.carried_count;
    game.worn &= ~it.flag;
}

// Nothing is used up: the item stays carried, and using it again in the same room repeats the
// effect.
void use_item(int i)
{
    const int room = game.current_room;
    switch (i) {
    case ITEM_WINE_FLASK:
        game.health = FULL_HEALTH;
        say({"After You Drink The Water From", "The Flask, You Feel Much Better!"});
        return;
    case ITEM_SCEPTER:
        if (room == castle.places.gate_room) {
            write_row(castle.places.gate_room, castle.places.gate_row, castle.places.gate_opened);
            say({"As You Wave The Scepter, The Gate", "And Vanishes In A Puff Of Smoke!"});
        } else {
            say({"As You Wave The Scepter,", "Nothing Happens!"});
        }
        return;
    case ITEM_HOLY_CROSS:
        if (room == castle.places.vampire_room) {
            drive_off(game.monsters[MONSTER_VAMPIRE]);
            say({"The Vampire Sees The Holy Cross", "And Disappears In A Puff Of Smoke!"});
        } else {
            say(silly_waving);
        }
        return;
    case ITEM_HARP:
        if (room == castle.places.fairy_room_a || room == castle.places.fairy_room_b) {
            // Both fairies go, whichever of the two rooms the harp is played in. The state is set
            // after drive_off, so it stands whatever that call leaves there.
            for (int f : {MONSTER_FAIRY_A, MONSTER_FAIRY_B}) {
                drive_off(game.monsters[f]);
                game.monsters[f].state = MONSTER_DEAD;
            }
            say({"The Harp Makes\tBeautiful Music!", "The Fairy Likes The Music And Leaves!"});
        } else {
            say({"The Harp Makes\tBeautiful Music!", ""});
        }
        return;
    case ITEM_MAGIC_WAND:
        if (room == castle.places.wand_room_b) {
            write_row(castle.places.wand_room_b, castle.places.wand_b_row, castle.places.wand_b_opened);
            say(wand_opens);
        } else if (room == castle.places.wand_room_a) {
            // Four rows, the outer two alike and the inner two alike: with a first row of 3, rows
            // 3 and 6 get the edge and 4 and 5 the middle.
            write_row(castle.places.wand_room_a, castle.places.wand_a_first_row, castle.places.wand_a_edge_row);
            write_row(castle.places.wand_room_a, castle.places.wand_a_first_row + 1, castle.places.wand_a_middle_row);
            write_row(castle.places.wand_room_a, castle.places.wand_a_first_row + 2, castle.places.wand_a_middle_row);
            write_row(castle.places.wand_room_a, castle.places.wand_a_first_row + 3, castle.places.wand_a_edge_row);
            say(wand_opens);
        } else {
            say({"As You Wave The Magic Wand,", "Nothing Happens!"});
        }
        return;
    default: say(silly_waving);
    }
}

void describe_item(int i)
{
    if (!valid_item(i))
        return;
    // Carrying the glasses is not enough, they must be worn; otherwise the book gets its blurry
    // description.
    if (i == ITEM_BOOK && (game.worn & item_flag(ITEM_EYE_GLASSES)))
        say(book_read);
    else
        say(item_descriptions[i]);
}

void wear_item(int i)
{
    // A number that matches no entry changes no flag and gets the refusal below.
    for (const Wearable& w : wearables)
        if (w.item == i) {
            game.worn |= item_flag(i);
            say(w.lines);
            return;
        }
    say({"You Would Look Silly Wearing It!", ""});
}

void wear_chosen_item(int i)
{
    // Indexes the item table unchecked, so the caller must pass a valid item number.
    if (game.worn & game.items[i].flag)
        say({"You Are Allready Wearing It!", ""});
    else
        wear_item(i);
}
