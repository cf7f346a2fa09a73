// The castle box: the castles there are to play, each with its title, author, rooms and best
// score; UP and DOWN to move, ENTER or SPACE to choose, ESC for the first (the shipped castle).
#pragma once

#include <string>
#include <vector>

#include "display/boxes.h"

// One castle as the box shows it.
struct CastleLine {
    std::string title;
    std::string author;
    int rooms = 0;
    int best_score = 0;
    std::string best_holder;
};

// The box's answer, and with CHOSEN the index of the chosen castle (else -1).
struct CastleChoiceAnswer {
    BoxResult result;
    int castle;
};

// Shows at most CASTLE_BOX_ROWS castles, the first highlighted.
CastleChoiceAnswer choose_castle_box(const std::vector<CastleLine>& castles);

// The box's first and second line of a castle, as drawn.
std::string castle_box_title_line(const CastleLine& c);
std::string castle_box_score_line(const CastleLine& c);
