// The modal boxes. Each builds its own bitmap, shows it centred, waits, and destroys it.
#include "display/boxes.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "devices/presenter.h"
#include "display/box_sizes.h"
#include "display/resources.h"
#include "display/screen.h"
#include "display/box_frame.h"
#include "display/text.h"
#include "state/game_state.h"
#include "devices/ending.h"
#include "devices/input.h"

// clang-format off
const char intro_lines[INTRO_LINES][40] = {
    "You are trapped in a deserted Castle   ",
    "and you must escape. It is rumored that",
    "the  castle is  full of treasures.  Can",
    "you find them all?                     ",
    "                                       ",
    "Use the cursor keypad to move your man ",
    "around the rooms.  To pick up a visible",
    "item,  just run into it.  To pick up an",
    "item not displayed  on  the screen, use",
    "the Search key. To  attack  monsters",
    "just  run  into  them,  but only if you",
    "have a weapon. There are 80+ rooms & 13",
    "treasures. To  see the High Score, look",
    "at the wall in the courtyard.          ",
};

// Row i is drawn beside row i of intro_lines, so the two tables keep the same number of rows; a
// row holds at most 39 characters and its terminator.
const char how_to_play_lines[INTRO_LINES][40] = {
    "You may carry six items at a time; D",
    "drops one. A treasure counts only if",
    "carried or lying in the courtyard at",
    "the end. Use the Scepter there to open",
    "the gate: the way out.",
    "",
    "Arrows walk, SPACE search, L look,",
    "I inventory, D drop, U use an item,",
    "Left Shift look at it, Right Shift",
    "wear it, F1 save, F2 load, P pause,",
    "M sound on or off, H this help, T",
    "where you are, F11 or Alt+Enter the",
    "whole screen or a window, Q 100 more",
    "health, F10 or ESC quit.",
};
// clang-format on

namespace {

const char name_prompt[6][40] = {"New Player", "", "Please Enter Your Name", "Brave Knight!", "", ""};

// The length of the "Sir " that enter_player_name starts with; the two must change together, since
// backspace stops here and Enter needs a longer name.
constexpr int NAME_PREFIX_LENGTH = 4;
// Counts the prefix but not the terminator, so 11 characters are left to type.
constexpr int NAME_MAX_LENGTH = 15;

// The caller owns the bitmap and destroys it after the wait. A null title leaves the top row bare
// for the caller's own text.
BITMAP* open_box(int w, int h, const char* title)
{
    BITMAP* box = create_bitmap(w, h);
    draw_box_frame(box, w, h, BOX_STYLE);
    if (title)
        draw_text_centre(box, title, w / 2, 0, white());
    return box;
}

int widest(const char (*lines)[40], int count)
{
    int w = 0;
    for (int i = 0; i < count; ++i)
        if (text_width(lines[i]) > w)
            w = text_width(lines[i]);
    return w;
}

// The starting value is never returned: the loop ends only when box_closing is true, and then it
// has set the result. The closing keys are taken so that the same press does not also answer
// whatever asks next.
BoxResult wait_for_close_key()
{
    BoxResult how = BoxResult::CANCELLED;
    while (!box_closing(&how))
        wait_poll();
    take_box_close_keys();
    return how;
}

bool name_char_allowed(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' '; }

}  // namespace

// When several arrive in one poll, Enter or Space wins over Esc, and Esc over the window's close.
// On false `how` is left untouched, which show_paused relies on.
bool box_closing(BoxResult* how)
{
    if (key_fresh(KEY_ENTER) || key_fresh(KEY_ENTER_PAD) || key_fresh(KEY_SPACE))
        *how = BoxResult::CHOSEN;
    else if (key_fresh(KEY_ESC))
        *how = BoxResult::CANCELLED;
    else if (window_closes_box())
        *how = BoxResult::WINDOW_CLOSED;
    else
        return false;
    return true;
}

bool window_closes_box()
{
    // The run is ending (a signal): every box closes at its next poll.
    if (end_requested())
        return true;
    return key_pressed(KEY_WINDOW_CLOSE);
}

void take_box_close_keys()
{
    for (int k : {KEY_ENTER, KEY_ENTER_PAD, KEY_ESC, KEY_SPACE})
        take_key(k);
}

bool step_list_cursor(int* cursor, int count)
{
    const int before = *cursor;
    if (key_down(KEY_UP) && *cursor > 0) {
        // Waits before moving, so a held key gives one step, made when it is let go; without the
        // wait each call would step again.
        wait_key_release(KEY_UP);
        --*cursor;
    }
    if (key_down(KEY_DOWN) && *cursor < count - 1) {
        wait_key_release(KEY_DOWN);
        ++*cursor;
    }
    return *cursor != before;
}

// The keys decide, not `how`, which only rules out a closed window. So the caller must not have
// taken the closing keys before this call.
bool list_line_chosen(BoxResult how)
{
    wait_key_release(KEY_ESC);
    // Read before the keys are taken below, which would lose the answer.
    const bool chosen =
        how != BoxResult::WINDOW_CLOSED && (key_fresh(KEY_SPACE) || key_fresh(KEY_ENTER) || key_fresh(KEY_ENTER_PAD));
    take_box_close_keys();
    return chosen;
}

// Three items give 34 * 3 + 40 = 142 pixels; none gives the fixed 66 that holds "Nothing".
int item_list_box_height()
{
    return game.carried_count ? ITEM_BOX_STEP_H * game.carried_count + ITEM_BOX_BASE_H : ITEM_BOX_EMPTY_H;
}

// Only Y, N or the window's close answers; Enter, Space and Esc do nothing here.
BoxResult confirm_box(const char* line1, const char* line2)
{
    // Each line is cut to 59 characters, and the width below is measured on the cut copy, the text
    // really drawn.
    char lines[2][60];
    std::snprintf(lines[0], sizeof lines[0], "%s", line1);
    std::snprintf(lines[1], sizeof lines[1], "%s", line2);
    const int w = (text_width(lines[0]) > text_width(lines[1]) ? text_width(lines[0]) : text_width(lines[1])) +
                  CENTRED_BOX_SPARE_W;
    BITMAP* box = open_box(w, QUESTION_BOX_H, "Are You Sure?");
    for (int i = 0; i < 2; ++i)
        draw_text_centre(box, lines[i], w / 2, 60 + BOX_ROW_H * i, white());
    show_box(box);
    bool closed = false;
    // The keys are tested first, so a Y or N that arrives together with the window's close still
    // counts. A close ends the loop without one more poll.
    while (!key_fresh(KEY_Y) && !key_fresh(KEY_N) && !closed)
        if (!(closed = window_closes_box()))
            wait_poll();
    const BoxResult answer = closed             ? BoxResult::WINDOW_CLOSED
                             : key_fresh(KEY_Y) ? BoxResult::CHOSEN
                                                : BoxResult::CANCELLED;
    take_key(KEY_Y);
    take_key(KEY_N);
    destroy_bitmap(box);
    return answer;
}

BoxResult show_intro()
{
    const int w = widest(intro_lines, INTRO_LINES) + TEXT_BOX_SPARE_W;
    BITMAP* box = open_box(w, INTRO_BOX_H, "Dravnor");
    for (int i = 0; i < INTRO_LINES; ++i)
        draw_text(box, intro_lines[i], TEXT_BOX_LEFT, box_row_y(i), white());
    show_box(box);
    const BoxResult how = wait_for_close_key();
    destroy_bitmap(box);
    return how;
}

namespace {

// The end of a text that fits the width, "..." before it when cut: a folder's last names say most.
void fit_tail(char* out, size_t size, const char* label, const char* text, int width)
{
    // The whole text is tried first and stays as it is when it fits.
    std::snprintf(out, size, "%s%s", label, text);
    // Each turn drops one more leading character: "/games/dravnor" becomes "...games/dravnor",
    // then "...ames/dravnor", until it fits. If nothing fits, the label and "..." remain.
    for (const char* tail = text; text_width(out) > width && *tail; ++tail)
        std::snprintf(out, size, "%s...%s", label, tail + 1);
}

}  // namespace

BoxResult show_help(const char* files_folder, const char* settings_folder, const char* picture)
{
    const int right_x = TEXT_BOX_LEFT + widest(intro_lines, INTRO_LINES) + HELP_COLUMN_GAP;
    // right_x already holds the left margin, so one margin comes off the spare width and 8 pixels
    // stay free on the right.
    const int w = right_x + widest(how_to_play_lines, INTRO_LINES) + TEXT_BOX_SPARE_W - TEXT_BOX_LEFT;
    // One blank row, then the score, the two folders and the picture: rows 15 to 18 after the
    // fourteen of text.
    const int lines = INTRO_LINES + 5;
    BITMAP* box = open_box(w, box_row_y(lines) + 8, "Help");
    for (int i = 0; i < INTRO_LINES; ++i) {
        draw_text(box, intro_lines[i], TEXT_BOX_LEFT, box_row_y(i), white());
        draw_text(box, how_to_play_lines[i], right_x, box_row_y(i), white());
    }
    char line[160];
    // The precision stops the name at the size of its field, so it need not end in a terminator.
    std::snprintf(line, sizeof line, "Best Score: %d by %.*s", static_cast<int>(game.high_score),
                  static_cast<int>(sizeof game.high_score_name), game.high_score_name);
    draw_text(box, line, 8, box_row_y(INTRO_LINES + 1), white());
    fit_tail(line, sizeof line, "Your Files: ", files_folder, w - 16);
    draw_text(box, line, 8, box_row_y(INTRO_LINES + 2), white());
    fit_tail(line, sizeof line, "Settings: ", settings_folder[0] ? settings_folder : "(none)", w - 16);
    draw_text(box, line, 8, box_row_y(INTRO_LINES + 3), white());
    std::snprintf(line, sizeof line, "Picture: %s", picture);
    draw_text(box, line, 8, box_row_y(INTRO_LINES + 4), white());
    show_box(box);
    const BoxResult how = wait_for_close_key();
    destroy_bitmap(box);
    return how;
}

// The height comes from carried_count but the rows from the flags in `carried`, so the two must
// agree or rows fall outside the box.
BoxResult show_inventory()
{
    BITMAP* box = open_box(ITEM_BOX_W, item_list_box_height(), "Inventory");
    if (game.carried_count == 0) {
        draw_text(box, "Nothing", 8, box_row_y(0), white());
    } else {
        int k = 0;
        // Items appear in the table's order, not in the order they were picked up; k advances only
        // for carried ones, which leaves no gaps.
        for (const ItemRecord& it : game.items) {
            if (!(game.carried & it.flag))
                continue;
            masked_blit(object_bitmap(OBJ_FIRST_ICON + it.sprite), box, 0, 0, 8, box_row_y(k), TILE, TILE);
            draw_text(box, it.name, 40, box_row_y(k), white());
            ++k;
        }
    }
    show_box(box);
    const BoxResult how = wait_for_close_key();
    destroy_bitmap(box);
    return how;
}

// The name is stored even when the window's close ends the entry, and may then be the bare prefix;
// only the result tells the caller.
BoxResult enter_player_name()
{
    const int w = widest(name_prompt, 6) + CENTRED_BOX_SPARE_W;
    BITMAP* box = create_bitmap(w, NAME_BOX_H);
    draw_screen();

    char name[NAME_MAX_LENGTH + 1] = "Sir ";
    int last = 0;
    bool changed = true;
    bool closed = false;
    // Characters typed before the box opened must not end up in the name.
    clear_key_chars();
    while (last != '\r' && !(closed = window_closes_box())) {
        if (key_char_ready()) {
            changed = true;
            last = read_key_char();
            const int length = static_cast<int>(std::strlen(name));
            if (last == '\b' && length > NAME_PREFIX_LENGTH)
                name[length - 1] = '\0';
            // At length 14 the last character goes to name[14] and the terminator to name[15], the
            // end of the array. Backspace and Enter are not allowed characters, so they never get
            // in.
            if (length < NAME_MAX_LENGTH && name_char_allowed(last)) {
                name[length] = static_cast<char>(last);
                name[length + 1] = '\0';
            }
            // Forgetting the Enter keeps the loop going until something follows the prefix: "Sir "
            // is refused, "Sir A" accepted.
            if (last == '\r' && std::strlen(name) <= NAME_PREFIX_LENGTH)
                last = 0;
        }
        // Redrawn only when something was typed: an unchanged box looks the same.
        if (changed) {
            // The frame's black inside wipes the previous name, which a backspace would otherwise
            // leave showing.
            draw_box_frame(box, w, NAME_BOX_H, BOX_STYLE);
            for (int i = 0; i < 6; ++i)
                draw_text_centre(box, name_prompt[i], w / 2, BOX_ROW_H * i, white());
            draw_text_centre(box, name, w / 2, 160, makecol(100, 100, 255));
            show_box(box);
            changed = false;
        }
        wait_poll();
    }
    std::snprintf(game.player_name, sizeof game.player_name, "%s", name);
    // Enter was read as a character, so its key may still be down; waiting for the release keeps
    // it from closing a box shown next.
    while (key_down(KEY_ENTER) || key_down(KEY_ENTER_PAD))
        wait_poll();
    destroy_bitmap(box);
    return closed ? BoxResult::WINDOW_CLOSED : BoxResult::CHOSEN;
}

BoxResult show_paused()
{
    BITMAP* box = open_box(PAUSE_BOX_W, PAUSE_BOX_H, nullptr);
    draw_text_centre(box, "Paused", PAUSE_BOX_W / 2, 22, white());
    show_box(box);
    BoxResult how = BoxResult::CHOSEN;  // P
    // box_closing is asked first, so Esc pressed together with P gives CANCELLED. P alone leaves
    // the starting CHOSEN in place.
    while (!box_closing(&how) && !key_fresh(KEY_P))
        wait_poll();
    take_box_close_keys();
    take_key(KEY_P);
    // A focus lost while paused (a window manager's Alt+Tab tells of it more than once) is
    // answered by this pause: it does not pause the game again.
    take_key(KEY_FOCUS_LOST);
    destroy_bitmap(box);
    return how;
}
