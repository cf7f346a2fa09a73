// What ends a run from outside: the signals that end programs (TERM, INT, HUP, QUIT) and an
// X display that has gone away. The signal handler only notes the signal: the game sees the
// note at its next poll and ends as the quit question's Y ends it, its score kept and a
// recording finished. From the first end (a signal or a lost display) the game has a few
// seconds to keep the score and the recording, in whatever order a logout's lost display and
// TERM come: a signal within them is only noted. A signal after them, or once all is kept,
// ends the run at once, removing the temporary files and folders it made.
#pragma once

#include <string>

// From now on TERM, INT, HUP and QUIT are noted and PIPE and XFSZ are ignored (see
// ignore_write_signals in devices/kept_file.h); one that was ignored when the program
// started (nohup, a shell's background job) stays ignored. Called at the start and again once
// the library is up: the library installs handlers of its own as it starts, which this
// replaces.
void claim_end_signals();

// The first end signal noted, or 0.
int end_signal();

// True once the run should end: a signal noted or the display lost. From the main thread, the
// keeping of what is left is then its own (begin_keeping).
bool end_requested();

// The main thread begins to keep the score or the recording: a lost display found by another
// thread from now on leaves the keeping to it, until the keeping's bound. When that thread
// keeps already (the main thread was held past its second), this never returns: that thread
// ends the run. Nothing on other threads.
void begin_keeping();

// A lost X connection ends the run without calling the library again: what the game still
// keeps is done by `keep` (the score and the recording; no drawing), called once from the
// main thread, then the run ends with status 1. When another thread finds the connection
// lost, it gives the main thread a second to see the loss at its poll and keep, and what is
// left of the few seconds to finish, then ends the run itself; a main thread that has not seen
// it by then is held by the library's lock, which that thread holds for good, and the keeping
// is done on that thread instead (the main thread, should it see the end later, waits).
void watch_display_connection(void (*keep)());
bool display_lost();
// "dravnor: the X display was lost" on stderr, once in the run whichever thread comes first;
// safe in a signal handler and on any thread.
void tell_display_lost();

// The ordered end is done (the score kept, the recording finished): a lost display or a
// second signal from now on has nothing more to wait for.
void run_kept();

// A file or a folder (with the files in it) removed if the run is ended abruptly; forget it
// once it has been removed in order.
void remove_if_ended_abruptly(const std::string& path, bool folder);
void forget_abrupt_removal(const std::string& path);

// Removes every file and folder named by remove_if_ended_abruptly, safely from a signal
// handler (no memory is allocated).
void remove_abrupt_leftovers();

// For the tests: the end signals given back to what the program found (default, or ignored),
// Xlib's own handler of a lost display back, nothing noted, nothing to remove abruptly (the
// files stay). PIPE and XFSZ stay ignored.
void reset_ending();

// Removes the files in a folder (not its subfolders) and the folder, without allocating:
// safe in a signal handler. False when the folder is not gone afterwards.
bool remove_flat_folder(const char* folder);

// The name pattern of the temporary folders a run makes: "<parent>/<prefix><pid>-XXXXXX",
// for mkdtemp. Such a folder left by a run that was killed is found by its pid.
std::string temporary_folder_pattern(const std::string& parent, const char* prefix);

// Removes the folders of that pattern in parent, left by runs of this user that are gone:
// only folders (never a link) owned by this user whose pid no longer runs, and only the
// files in them. How many were removed.
int remove_abandoned_folders(const std::string& parent, const char* prefix);
