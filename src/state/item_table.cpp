// The item table is the loaded castle's.
#include "state/item_table.h"

const ItemRecord (&item_table)[ITEM_COUNT] = castle.items;
