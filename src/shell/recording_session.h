// A recording or a replay around the one game of the run: started before it, finished after it.
#pragma once

#include "shell/options.h"

// Before the game: opens a temporary file beside FILE to record into (begin_replacement), or reads and checks the recording to
// replay, and lays the recorder or the replay over the edges. A replay gets a private
// temporary player folder holding copies of dravnor.sav and hiscore.dat (each only when no
// larger than the game writes it; stderr says why a file was not copied), so that it never
// writes the player's own files. Any start first removes the private folders left by
// replays of this user that were killed. False when the file is refused (reported on stderr, naming
// it and the fault); nothing else has happened then.
bool start_recording_session(const Options& options);

// After the game: writes the recording and renames it over FILE when a game was played
// (else FILE stays as it was), or ends a replay that has not run out (a fast one prints its
// figures) and removes its private folder. False when the recording could not be written
// (reported).
bool finish_recording_session(bool played);

// True once a replay has run out and the player plays on: the saves and the high score go
// to the replay's private folder, removed at the end.
bool replay_keeps_nothing();

// For the tests: finished as a run that played no game finishes it (a recording's temporary
// file removed, FILE as it was; a replay's private folder removed), and no session.
void reset_recording_session();
