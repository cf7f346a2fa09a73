// Sound at the edge of the game: start-up, the looping tune and the two samples.
// Until start_sound has succeeded every call here is silent, which is how tests run.
#pragma once

// Installs the digital and MIDI drivers; false when the library refuses.
bool start_sound();

// Loads "lost.mid" and loops it for the rest of the run; a missing tune means no music.
void start_music();

void play_step_sound();  // "step.wav", loaded on the first step
void play_trap_sound();  // "oops.wav", loaded when the trap first springs

// Mutes the music and the samples, or brings them back; true when now muted.
bool toggle_mute();
bool sound_muted();
// Muted or not, as asked (before the music starts too).
void set_mute(bool on);

// For the tests: the tune and the samples freed, the drivers removed, not muted: silent
// until start_sound, as the program starts.
void reset_sound();
