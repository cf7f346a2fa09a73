// Headless test support: the library without a display, a resource file made of plain
// coloured pictures, a scripted keyboard and random source, and small castle fixtures.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "devices/stand_in_keys.h"
#include "support/fixture_data.h"

struct BITMAP;

// The memory bitmap standing in for the screen.
BITMAP* test_display();

// A fresh game: every room walled round with open floor inside and no exits, items and
// monsters from their tables but placed nowhere, the player at the new-game values, no
// messages, every module's records of a game reset (reset_all_modules), the scripted keyboard
// empty at poll 0, random draws from the game's generator seeded with 1. The run's wiring is
// left as it is (a recording may be under way); every test starts on a fresh run, its wiring
// reset (reset_run_wiring) and the stand-in display and scripted keyboard laid in.
void reset_game();

// Sets one room's row to a 25-character text.
void set_row(int room, int row, const char* tiles);
// Fills a room with open floor (no walls at all) in its stored grid.
void open_room(int room);

// The keys of the scripted keyboard (devices/stand_in_keys.h), which every test starts on;
// a wait that polls more than 100000 times fails the test.
extern KeyScript& keys;
// A new script on the scripted keyboard that lets every key go: no press still taken from before.
void new_key_script();
// Called at every poll of a wait when set (a timer that ticks meanwhile, a look at a file while
// a box is open); reset_game clears it.
extern void (*at_wait_poll)();

// Scripted random draws: each call of the game's random source returns the next value.
void script_random(const std::vector<int>& values);
int random_draws_made();

// A path in the temporary folder, unique to this process (test runs may share the folder).
std::string temp_path(const std::string& name);

// Writes the bytes as a packed file of the library, or as they are.
void write_packed(const std::string& path, const std::vector<unsigned char>& bytes);
void write_plain(const std::string& path, const std::vector<unsigned char>& bytes);
// A file's bytes, none when it cannot be read.
std::vector<char> file_bytes(const std::string& path);
