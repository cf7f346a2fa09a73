// The loaded castle's item table that every new game starts from, and the item numbers the
// rules name (an item's number is what it does).
#pragma once

#include "state/castle_record.h"

enum ItemIndex {
    ITEM_LAMP = 0,
    ITEM_SCEPTER,
    ITEM_BOOK,
    ITEM_MAGIC_WAND,
    ITEM_SWORD,
    ITEM_KEY,
    ITEM_EYE_GLASSES,
    ITEM_HELMET,
    ITEM_WINE_FLASK,
    ITEM_CRYSTAL_BALL,
    ITEM_NECKLACE,
    ITEM_HOLY_CROSS,
    ITEM_DIAMOND,
    ITEM_SILVER_BARS,
    ITEM_RUBY,
    ITEM_JADE_FIGURINE,
    ITEM_HARP,
    ITEM_HOURGLASS,
    ITEM_LARGE_GEM,
    ITEM_GOLDBAR,
    ITEM_FANCY_GOBLET,
    ITEM_CROWN
};

constexpr int FIRST_TREASURE = ITEM_CRYSTAL_BALL;  // items 9..21 are the treasures

constexpr int32_t item_flag(int index) { return int32_t(1) << index; }

// An item's room 100 + r: hidden in room r, to be found only by searching there.
constexpr int HIDDEN_ROOM_BASE = 100;
constexpr bool item_hidden(const ItemRecord& it) { return it.room > HIDDEN_ROOM_BASE; }
constexpr bool item_hidden_in(const ItemRecord& it, int room) { return it.room == HIDDEN_ROOM_BASE + room; }
constexpr int hiding_room(const ItemRecord& it) { return it.room - HIDDEN_ROOM_BASE; }

// The castle's items: rows and columns counted from 1; hidden items' rows and columns are never
// used. The same array as castle.items.
extern const ItemRecord (&item_table)[ITEM_COUNT];

// The item whose map letter is c, or -1 when c is no item letter.
inline int item_of_letter(char c) { return (c >= 'A' && c < 'A' + ITEM_COUNT) ? c - 'A' : -1; }
