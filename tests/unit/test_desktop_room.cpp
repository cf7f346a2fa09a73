// The room the desktop leaves the window, from what the X server and the window manager tell:
// the announced work area of the current desktop, cut to the screen; the screen less the
// panel's margin where a manager tells of none (or of one off the screen); the decorations as
// told or assumed; no manager, no announced room.
#include <gtest/gtest.h>

#include "devices/desktop_room.h"

namespace {

// Feeds hand-made desktop facts to decide_desktop_room, so no X server is needed. One test
// compares the decided room field by field with a table of expected values. The other passes the
// decided room on to plan_display and checks that the planned window fits with its decorations.
// The tests share constants but no changing state, so they can run in any order.
constexpr long NONE = -1;  // _NET_CURRENT_DESKTOP not told

// Work areas come as a flat list, four numbers (x, y, width, height) for each desktop; the
// decorations come as left, right, top, bottom. Lists that are empty or cut short are passed on as
// they are, since the table has cases for them.
DesktopFacts facts(int sw, int sh, bool manager, std::vector<long> areas, long current, std::vector<long> frame)
{
    DesktopFacts f;
    f.screen_w = sw;
    f.screen_h = sh;
    f.manager = manager;
    f.work_areas = std::move(areas);
    // Counts from 0: with eight numbers listed, 1 picks the second four, {100, 0, 1820, 1080}. In
    // the table, NONE, and 3 where only two desktops are listed, both lead to the first four.
    f.current_desktop = current;
    f.frame = std::move(frame);
    return f;
}

// The cases are filled by position and the expected numbers are all ints, so two swapped values
// still compile. Keep the order of the fields, with the decorations as left, right, top, bottom.
struct RoomCase {
    const char* what;
    DesktopFacts facts;
    bool announced;
    int screen_w, screen_h;
    int area_x, area_y, area_w, area_h;
    int left, right, top, bottom;
};

constexpr bool MANAGER = true, NOBODY = false;
// Must stay above CASES: the vectors are built at run time in the order they stand in the file,
// and the table copies them while it is being built.
const std::vector<long> OPENBOX_FRAME = {1, 1, 20, 1};
// Empty means not told, which differs from {0, 0, 0, 0}: under a manager the first gives the
// assumed decorations, the second gives none.
const std::vector<long> UNTOLD = {};
// The expected values are written with the constants themselves, so the table follows a change of
// them. M comes off the height only, as in 2560 by 1600 - M.
constexpr int M = DESKTOP_MARGIN, S = ASSUMED_FRAME_SIDE, T = ASSUMED_FRAME_TOP;

// clang-format off
const RoomCase CASES[] = {
    {"a manager with a work area (a panel of 30 rows at the bottom) and decorations",
     facts(1920, 1080, MANAGER, {0, 0, 1920, 1050}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1050, 1, 1, 20, 1},
    {"the panel at the top: the work area's corner below it",
     facts(1920, 1080, MANAGER, {0, 30, 1920, 1050}, NONE, OPENBOX_FRAME),
     true, 1920, 1080, 0, 30, 1920, 1050, 1, 1, 20, 1},
    {"the current desktop's work area, the second of two",
     facts(1920, 1080, MANAGER, {0, 0, 1920, 1080, 100, 0, 1820, 1080}, 1, OPENBOX_FRAME),
     true, 1920, 1080, 100, 0, 1820, 1080, 1, 1, 20, 1},
    {"a current desktop beyond those listed: the first one's",
     facts(1920, 1080, MANAGER, {0, 0, 1920, 1050, 0, 0, 1920, 1000}, 3, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1050, 1, 1, 20, 1},
    {"a manager with no work area (weston, sway, i3): the screen less the margin",
     facts(2560, 1600, MANAGER, {}, NONE, {0, 0, 0, 0}),
     true, 2560, 1600, 0, 0, 2560, 1600 - M, 0, 0, 0, 0},
    {"no work area and no decorations told: the margin, and decorations assumed",
     facts(2560, 1600, MANAGER, {}, NONE, UNTOLD),
     true, 2560, 1600, 0, 0, 2560, 1600 - M, S, S, T, S},
    {"a work area cut short (three numbers): as none",
     facts(1920, 1080, MANAGER, {0, 0, 1920}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1080 - M, 1, 1, 20, 1},
    {"a work area of no size: as none",
     facts(1920, 1080, MANAGER, {0, 0, 0, 0}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1080 - M, 1, 1, 20, 1},
    {"a work area of no height: as none",
     facts(1920, 1080, MANAGER, {0, 0, 1920, 0}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1080 - M, 1, 1, 20, 1},
    {"a work area wholly off the screen, to its right: as none",
     facts(1920, 1080, MANAGER, {1920, 0, 800, 600}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1080 - M, 1, 1, 20, 1},
    {"a work area at a corner read as a 32-bit -10 (CARDINAL): off the screen, as none",
     facts(1920, 1080, MANAGER, {4294967286L, 4294967286L, 1920, 1080}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1080 - M, 1, 1, 20, 1},
    {"a work area partly off the screen: the part on it",
     facts(1920, 1080, MANAGER, {1600, 100, 800, 2000}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 1600, 100, 320, 980, 1, 1, 20, 1},
    {"a work area larger than the screen: the screen",
     facts(1920, 1080, MANAGER, {0, 0, 3840, 2160}, 0, OPENBOX_FRAME),
     true, 1920, 1080, 0, 0, 1920, 1080, 1, 1, 20, 1},
    {"decorations told as wider than the screen: assumed",
     facts(1920, 1080, MANAGER, {0, 0, 1920, 1080}, 0, {1000, 1000, 20, 1}),
     true, 1920, 1080, 0, 0, 1920, 1080, S, S, T, S},
    {"decorations told in fewer than four numbers: assumed",
     facts(1920, 1080, MANAGER, {0, 0, 1920, 1080}, 0, {1, 1}),
     true, 1920, 1080, 0, 0, 1920, 1080, S, S, T, S},
    {"no manager: nothing announced, the screen less the margin, no decorations",
     facts(1920, 1080, NOBODY, {}, NONE, UNTOLD),
     false, 1920, 1080, 0, 0, 1920, 1080 - M, 0, 0, 0, 0},
    {"no manager, a work area left on the root by one gone: not taken",
     facts(1920, 1080, NOBODY, {0, 0, 1920, 1050}, 0, OPENBOX_FRAME),
     false, 1920, 1080, 0, 0, 1920, 1080 - M, 0, 0, 0, 0},
    {"a screen of unknown size: the frame's",
     facts(0, 0, NOBODY, {}, NONE, UNTOLD),
     false, FRAME_W, FRAME_H, 0, 0, FRAME_W, FRAME_H - M, 0, 0, 0, 0},
};
// clang-format on

TEST(DesktopRoom, DecidesTheRoomFromWhatTheDesktopTells)
{
    for (const RoomCase& c : CASES) {
        // A worked case: the area {1600, 100, 800, 2000} on a 1920x1080 screen keeps its corner
        // and is cut to 1920 - 1600 = 320 by 1080 - 100 = 980.
        const DesktopRoomFacts d = decide_desktop_room(c.facts);
        EXPECT_EQ(d.room.announced, c.announced) << c.what;
        EXPECT_EQ(d.room.screen_w, c.screen_w) << c.what;
        EXPECT_EQ(d.room.screen_h, c.screen_h) << c.what;
        // The corner lies beside the room, not in it, so plan_display, which is given only d.room,
        // plans from sizes alone.
        EXPECT_EQ(d.area_x, c.area_x) << c.what;
        EXPECT_EQ(d.area_y, c.area_y) << c.what;
        EXPECT_EQ(d.room.area_w, c.area_w) << c.what;
        EXPECT_EQ(d.room.area_h, c.area_h) << c.what;
        EXPECT_EQ(d.room.frame_left, c.left) << c.what;
        EXPECT_EQ(d.room.frame_right, c.right) << c.what;
        EXPECT_EQ(d.room.frame_top, c.top) << c.what;
        EXPECT_EQ(d.room.frame_bottom, c.bottom) << c.what;
    }
}

// Under a manager that tells of no work area, whatever the screen and whatever decorations it
// tells (or none), the window planned for it and its decorations lie inside the screen less the
// margin: weston at 2560x1600 once had a 2048x1536 window run 27 rows off the screen.
TEST(DesktopRoom, NoWorkAreaKeepsTheWindowOnTheScreen)
{
    for (int sw : {1024, 1280, 1366, 1920, 2048, 2560, 3840})
        for (int sh : {768, 800, 1080, 1200, 1536, 1600, 2160})
            for (const std::vector<long>& frame : {UNTOLD, OPENBOX_FRAME, std::vector<long>{0, 0, 0, 0}}) {
                const DesktopRoomFacts d = decide_desktop_room(facts(sw, sh, MANAGER, {}, NONE, frame));
                const DisplayPlan p = plan_display(d.room, SCALE_AUTO, false);
                // The limits below are for a window with decorations around it, so a size that
                // gets a full-screen plan is passed over unchecked.
                if (p.fullscreen)
                    continue;
                const DesktopRoom& r = d.room;
                // Adds the decorations as decided, not as passed in: for UNTOLD these are the
                // assumed ones.
                EXPECT_LE(p.w + r.frame_left + r.frame_right, sw) << sw << "x" << sh;
                // At 2560x1600 a window 1536 high leaves 64 rows, which must hold the top and
                // bottom decorations and the margin together.
                EXPECT_LE(p.h + r.frame_top + r.frame_bottom, sh - DESKTOP_MARGIN) << sw << "x" << sh;
            }
}

}  // namespace
