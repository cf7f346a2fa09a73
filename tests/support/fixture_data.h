// A resource file made in memory of plain coloured pictures, numbered as data.dat is, for
// running the game's drawing and checks without the built data.
#pragma once

struct DATAFILE;

// Colour of the fixture picture for object i (tiles and the floor are solid, icons and
// sprites hold a solid square in the middle of a mask-coloured frame).
int fixture_colour(int object);

// The fixture: objects 0..88 pictures, 89 the library's font, then the tiles of 'a'..'z'.
// Made on the first call (the library must be up, colour depth set); the same one after.
DATAFILE* fixture_datafile();
