// The player's health, the treasures counted so far and the sound muted, under the side panel.
#pragma once

#include <cstddef>

#include "display/text.h"

struct BITMAP;

constexpr int STATUS_X = 840;
constexpr int STATUS_Y = BOTTOM_LINES_Y;  // the first line; the next ones a packed-line step below
constexpr int LOW_HEALTH = 50;            // below this the health line is red

// "Health 200" and "Treasures 3 of 13", each cut to fit the field.
void health_line(char* out, size_t size);
void treasures_line(char* out, size_t size);
// Treasures that would count if the game ended now (as the end box counts them).
int treasures_counted();

// Under them while the sound is muted.
constexpr char MUTED_LINE[] = "Muted";

// The lines, in white, the health line in red below LOW_HEALTH.
void draw_status_lines(BITMAP* target);
