// The four item commands: the chooser first, then the item's rule.
#include "shell/item_keys.h"

#include "display/item_chooser.h"
#include "items/item_commands.h"

// The box's answer goes back to run_commands in the main loop, where WINDOW_CLOSED holds back the
// remaining commands and brings the quit question, so it is returned even when nothing was chosen.
BoxResult cmd_drop()
{
    const ItemChoice choice = choose_item("Drop Item");
    // Only CHOSEN lets choice.item be used; other answers pass straight through.
    if (choice.result == BoxResult::CHOSEN)
        drop_item(choice.item);
    return choice.result;
}

BoxResult cmd_use()
{
    const ItemChoice choice = choose_item("Use Item");
    if (choice.result == BoxResult::CHOSEN)
        use_item(choice.item);
    return choice.result;
}

BoxResult cmd_look_item()
{
    const ItemChoice choice = choose_item("Look Item");
    if (choice.result == BoxResult::CHOSEN)
        describe_item(choice.item);
    return choice.result;
}

BoxResult cmd_wear()
{
    const ItemChoice choice = choose_item("Wear Item");
    if (choice.result == BoxResult::CHOSEN)
        wear_chosen_item(choice.item);
    return choice.result;
}
