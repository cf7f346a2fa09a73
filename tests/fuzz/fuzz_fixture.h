// Shared set-up of the fuzz targets: the library without a display, a small resource file of
// plain pictures, and a sane new game to start every input from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct DATAFILE;

// Starts the library headless, builds the resource file and the new game. Once per process.
void fuzz_setup();

// 116 objects: 32 x 32 pictures, object 89 the library's font.
DATAFILE* fuzz_datafile();

// Puts the new game back: walled rooms with open floor, items and monsters from their tables,
// the player at the new-game values.
void reset_to_new_game();

// A file of this process in the temporary folder holding exactly the bytes.
const std::string& write_input_file(const uint8_t* data, size_t size);

// Stops the run with a message when a rule of the game's state does not hold.
void require(bool holds, const char* what);
