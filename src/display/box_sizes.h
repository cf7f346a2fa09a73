// The sizes of the modal boxes, the item chooser and the "Game Over" box, in pixels of the
// frame: one home for the boxes, the chooser, the end of the game and their tests.
#pragma once

// Boxes as wide as their widest line and this much more: the question, the name entry and
// "Game Over" (8 pixels each side of their centred lines) ...
constexpr int CENTRED_BOX_SPARE_W = 16;
// ... the introduction and the help (their lines start TEXT_BOX_LEFT pixels in from the left,
// and end as far from the right).
constexpr int TEXT_BOX_LEFT = 8;
constexpr int TEXT_BOX_SPARE_W = 2 * TEXT_BOX_LEFT;
// Between the help's two columns, the introduction and how to play.
constexpr int HELP_COLUMN_GAP = 24;

// The text rows of a box under its title: row i at box_row_y(i), one a tile high.
constexpr int BOX_FIRST_ROW_Y = 24;
constexpr int BOX_ROW_H = 32;
constexpr int box_row_y(int i) { return BOX_FIRST_ROW_Y + BOX_ROW_H * i; }

constexpr int QUESTION_BOX_H = 136;  // "Are You Sure?" and its two lines
constexpr int INTRO_BOX_H = 488;     // the introduction's fourteen rows under its title
constexpr int NAME_BOX_H = 208;      // the name entry

// The inventory and the item chooser list the carried items in a box of one width, whose
// height grows with the count: ITEM_BOX_BASE_H and ITEM_BOX_STEP_H an item, or
// ITEM_BOX_EMPTY_H for "Nothing".
constexpr int ITEM_BOX_W = 200;
constexpr int ITEM_BOX_EMPTY_H = 66;
constexpr int ITEM_BOX_BASE_H = 40;
constexpr int ITEM_BOX_STEP_H = 34;

// The "Paused" box is the size of an empty item list.
constexpr int PAUSE_BOX_W = ITEM_BOX_W;
constexpr int PAUSE_BOX_H = ITEM_BOX_EMPTY_H;

constexpr int END_BOX_H = 296;
// The rows of the "Game Over" box, from its top: the outcome, the treasures' heading, the
// monsters' heading, the score and the perfect score (the blank ones unused), and the two rows
// of 32-pixel pictures (or "None"), 12 pixels clear of the 20-pixel lines above and below them.
constexpr int END_BOX_LINE_Y[8] = {24, 0, 68, 0, 144, 0, 220, 252};
constexpr int END_BOX_TREASURE_ROW_Y = 100;
constexpr int END_BOX_MONSTER_ROW_Y = 176;
constexpr int END_BOX_MIN_TEXT_W = 416;  // wide enough for all 13 treasure icons

// The castle box: its title row, then two rows of 24 pixels a castle, CASTLE_BOX_ROWS at most.
constexpr int CASTLE_BOX_W = 640;
constexpr int CASTLE_BOX_LINE_H = 24;
constexpr int CASTLE_BOX_ROWS = 8;
constexpr int CASTLE_BOX_H(int castles) { return 32 + castles * 2 * CASTLE_BOX_LINE_H + 8; }
