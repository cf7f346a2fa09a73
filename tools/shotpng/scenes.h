// scenes.h: games set up and played through the game's own code up to a moment worth a picture.
#pragma once

#include <string>
#include <vector>

// A fresh game from the castle file: rooms, monsters and items as at the start, the knight
// in room 1, the random source seeded with 1. Empty, or what is wrong with the castle file.
std::string start_scene_game(const std::string& castle_file);

struct Scene {
    const char* file;   // the picture's file name
    const char* shows;  // one line saying what it shows
    void (*play)();     // leaves the picture on the display
};

// The gallery: the knight in the courtyard, a monster and its portrait, the item chooser with
// six items, the inventory, the trap room flooding, the end box with all 13 treasures, the
// introduction and the help.
const std::vector<Scene>& gallery_scenes();

// The first scene (the knight in the courtyard) on a whole screen of this size, the picture
// fit to it and centred, as the game shows it there.
struct FitShot {
    const char* file;
    int screen_w, screen_h;
};
const std::vector<FitShot>& fit_shots();

// Installs the keyboard the scenes use: ENTER is held from the second poll on, so a box or
// the chooser is drawn once and then closes.
void use_scene_keyboard();
