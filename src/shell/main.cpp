// The program's entry: the library's main wrapper hands over to the game.
#include <allegro.h>

#include "shell/main_loop.h"

int main()
{
    return game_main();
}
END_OF_MAIN()
