// The "Game Over" box.
#include "display/end_screen.h"

#include <allegro.h>
#include <cstdio>

#include "display/box_sizes.h"
#include "display/resources.h"
#include "display/box_frame.h"
#include "display/text.h"
#include "state/item_table.h"
#include "state/treasures.h"
#include "state/game_state.h"

namespace {

// Builds the closing summary of a game as a bitmap and returns it without presenting it. The texts
// are made first, because the widest of them can widen the box. Frame and texts are then drawn,
// and last the two picture rows, whose members are gathered from the game state as index lists and
// handed to one row routine.
constexpr int LINES = 8;
constexpr int SHOWN_MONSTERS = 9;  // the two Fairies are never shown

// Indexed by the outcome code, so the order must stay that of OUTCOME_ESCAPED to OUTCOME_QUIT.
const char* const outcome_texts[] = {"You Have Escaped the Castle!", "You Died!", "You Are A Cowered!"};

bool monster_killed(int i) { return game.monsters[i].state == MONSTER_DEAD; }

// Draws a centred row of 32-pixel pictures, or "None" in the given colour when there are none.
template <typename Picture>
void draw_row(BITMAP* box, int y, int count, int none_colour, Picture picture_of_nth)
{
    if (count == 0) {
        draw_text_centre(box, "None", box->w / 2, y, none_colour);
        return;
    }
    // Three 32-pixel pictures in a box 320 wide start at (320 - 96) / 2 = 112 and follow at 144
    // and 176.
    const int x0 = (box->w - TILE * count) / 2;
    for (int k = 0; k < count; ++k) {
        BITMAP* picture = picture_of_nth(k);
        // A null picture leaves a gap, as the others keep the place their k gives them.
        if (picture)
            draw_sprite(box, picture, x0 + TILE * k, y);
    }
}

}  // namespace

BITMAP* build_end_box(int outcome, int score)
{
    char lines[LINES][40] = {
        "", "", "You have collected these Treasues", "", "You have killed these Monsters", "", "", "(1550 is perfect)"};
    std::snprintf(lines[6], sizeof lines[6], "Your Score: %d", score);
    if (outcome >= OUTCOME_ESCAPED && outcome <= OUTCOME_QUIT)
        std::snprintf(lines[0], sizeof lines[0], "%s", outcome_texts[outcome]);

    int widest = END_BOX_MIN_TEXT_W;
    for (const char* line : lines)
        if (text_width(line) > widest)
            widest = text_width(line);
    const int w = widest + CENTRED_BOX_SPARE_W;
    BITMAP* box = create_bitmap(w, END_BOX_H);
    draw_box_frame(box, w, END_BOX_H, BOX_STYLE);
    draw_text_centre(box, "Game Over", w / 2, 0, white());
    for (int i = 0; i < LINES; ++i)
        if (lines[i][0])
            draw_text_centre(box, lines[i], w / 2, END_BOX_LINE_Y[i], white());

    int treasures[ITEM_COUNT], n = 0;
    for (int i = FIRST_TREASURE; i < ITEM_COUNT; ++i)
        if (treasure_collected(i))
            treasures[n++] = i;
    // The row is drawn before draw_row returns, so the lambda may refer to the local list.
    draw_row(box, END_BOX_TREASURE_ROW_Y, n, makecol(0, 255, 0),
             [&](int k) { return object_bitmap(OBJ_FIRST_ICON + game.items[treasures[k]].sprite); });

    int killed[SHOWN_MONSTERS], m = 0;
    for (int i = 0; i < SHOWN_MONSTERS; ++i)
        if (monster_killed(i))
            killed[m++] = i;
    draw_row(box, END_BOX_MONSTER_ROW_Y, m, makecol(255, 0, 0), [&](int k) -> BITMAP* {
        // The set is range-checked before it indexes the frame table; one outside it yields no
        // picture.
        const int set = game.monsters[killed[k]].sprite_set;
        return (set >= 0 && set < MONSTER_SETS) ? object_bitmap(monster_frame_base[set] + PORTRAIT_FRAME) : nullptr;
    });
    return box;
}
