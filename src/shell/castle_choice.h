// Which castle this run plays: the shipped one of the data folder, or one given by its folder
// (--castle PATH, or chosen in the castle box), compiled or read before any window opens, with
// the folder its saved game and best score are kept in, and a maker's start room.
#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

// Opens the castle the options name, if any: compiled and checked, its files read whole, and
// then loaded (state/castle_record.h). False when it is refused: its messages are printed on
// stderr one a line ("file:line: message", the cause that blocks the most first). With no
// castle named, the shipped castle stays, and true.
bool choose_castle(const Options& options);

// Plays the castle in `folder` from here on, as choose_castle does; "" or what refuses it
// (its first message).
std::string choose_castle_folder(const std::string& folder);

// True while the shipped castle is played: its files are the data folder's, its saved game
// and best score where they always were.
bool playing_shipped_castle();

// Loads the chosen castle into the rooms and the castle's record (or the shipped one from the
// data folder). Empty on success, else what is wrong.
std::string load_chosen_castle();

// The name the start-up names the castle by in its messages: the data folder's dravnor.dat or
// the castle's folder.
std::string chosen_castle_name();

// The sum a recording is tied to: the CRC-32 of the shipped dravnor.dat file, or the chosen
// castle's identity. False when the shipped castle's file cannot be read.
bool castle_sum_for_recording(uint32_t& sum);

// After a new game's set-up: a maker's start room (--start) puts the knight at its first free
// floor tile, nothing carried. Nothing without one.
void place_at_chosen_start();

// False for a game begun in a maker's start room: it keeps no best score.
bool castle_keeps_best_score();

// The folder (under the player's folder) a castle's saved game and best score are kept in,
// named by the castle's folder: "kept/NAME". Empty for the shipped castle.
std::string castle_kept_folder();

// The castles there are to play: the shipped castle first, then each folder of castles/ in the
// data folder and in the player's folder ($XDG_DATA_HOME/dravnor/castles), by name, each once.
// A folder that cannot be played is listed with why (and never offered in the box).
struct CastleListing {
    std::string folder;  // empty for the shipped castle
    std::string name;    // the folder's name ("dravnor" for the shipped castle)
    std::string fault;   // why it cannot be played; empty when it can
    std::string title, author;
    int rooms = 0;
    int best_score = 0;
    std::string best_holder;
};
std::vector<CastleListing> list_castles();

// Prints the list on stdout, one castle a line (--list-castles). 0, or 1 when none can be played.
int print_castle_list();

// Before the name box: with more than one castle to play and none named on the command line
// (nor a recording or replay under way), the castle box offers them; the chosen one is played.
// ESC or the close button keeps the shipped castle.
void offer_castle_box();

// For the tests: the shipped castle again.
void reset_castle_choice();
