// The four item commands: the chooser first, then the item's rule.
#include "shell/item_keys.h"

#include "display/item_chooser.h"
#include "items/item_commands.h"

void cmd_drop()
{
    const int i = choose_item("Drop Item");
    if (i >= 0)
        drop_item(i);
}

void cmd_use()
{
    const int i = choose_item("Use Item");
    if (i >= 0)
        use_item(i);
}

void cmd_look_item()
{
    const int i = choose_item("Look Item");
    if (i >= 0)
        describe_item(i);
}

void cmd_wear()
{
    const int i = choose_item("Wear Item");
    if (i >= 0)
        wear_chosen_item(i);
}
