// What the rules leave to the edge: the trap's frames drawn (the last one held), and the
// stairs waiting for their arrow key's release.
#pragma once

// Installs the hooks of world/ (show_trap_frame, before_stairs).
void install_play_hooks();

// SPACE and L as commands: the rule, then a wait for the key's release, so that one press
// acts once.
void search_key();
void look_key();
