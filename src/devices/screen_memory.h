// The shared memory the library's X11 driver makes for the screen image (MIT-SHM), which a
// killed program would otherwise leave behind until the machine restarts.
#pragma once

// Marks this process's private SysV shared memory segments for removal once the X server
// has attached them, and makes them private to the player: the kernel then frees them
// when the game and the server let go, whatever ends the game. True when none is left
// unmarked (false: the server has not attached one yet; call again later).
bool release_screen_memory();
