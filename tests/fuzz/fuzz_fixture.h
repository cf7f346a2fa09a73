// Shared set-up of the fuzz targets: the library without a display, the fixture resource file
// (support/fixture_data.h) and a sane new game to start every input from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Starts the library headless and builds the new game over the fixture resource file. Once
// per process.
void fuzz_setup();

// Puts the new game back: walled rooms with open floor, items and monsters from their tables,
// the player at the new-game values.
void reset_to_new_game();

// A file of this process in the temporary folder holding exactly the bytes.
const std::string& write_input_file(const uint8_t* data, size_t size);

// Stops the run with a message when a rule of the game's state does not hold.
void require(bool holds, const char* what);
