// The command line: recording a game, replaying one, and the help.
#pragma once

struct Options {
    const char* record = nullptr;  // --record FILE
    const char* replay = nullptr;  // --replay FILE
    bool fast = false;             // --fast, with --replay
    int scale = 0;                 // --scale N, 1 to 8, or SCALE_FIT; 0: the settings' choice
    bool fullscreen = false;       // --fullscreen
    const char* castle = nullptr;  // --castle PATH: a castle's folder, its sources or its compiled files
    int start_room = 0;            // --start ROOM, with --castle: 0 for the castle's own start
    bool list_castles = false;     // --list-castles
};

// Reads the arguments into options. -1 when the game should run; otherwise the exit status
// to end with at once: 0 after --help (printed), 2 after a fault (reported on stderr).
int read_options(int argc, char** argv, Options& options);
