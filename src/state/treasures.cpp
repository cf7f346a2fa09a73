// Which treasures count at the end of a game, for the score and the end box alike.
#include "state/treasures.h"

#include "state/item_table.h"

bool treasure_collected(int item)
{
    if (item < FIRST_TREASURE || item >= ITEM_COUNT)
        return false;
    const ItemRecord& it = game.items[item];
    return (game.carried & it.flag) || it.room == 1;
}
