// The window fit: the window with its decorations inside the room the panels leave, at a whole
// scale above 1 or the largest 4:3 picture, else the whole screen with the picture centred; a
// requested scale that does not fit falls back.
#include <gtest/gtest.h>

#include "devices/window_fit.h"

namespace {

// screen, work area, decorations (left, right, top, bottom) as a window manager announces them.
DesktopRoom desk(int sw, int sh, int aw, int ah, int l = 0, int r = 0, int t = 0, int b = 0)
{
    DesktopRoom d;
    d.screen_w = sw;
    d.screen_h = sh;
    // The screen's size counts for a whole-screen plan, the work area for a window. With a
    // 28-pixel panel on 1366x768 the area is 740 high: too low for a window at x1, while the whole
    // screen still holds it.
    d.area_w = aw;
    d.area_h = ah;
    // The decorations come off the work area before a window is sized. On 2048x1536 with 1, 1, 20
    // and 1 they leave 2046x1515, and the largest 4:3 picture in that is 2020x1515.
    d.frame_left = l;
    d.frame_right = r;
    d.frame_top = t;
    d.frame_bottom = b;
    return d;
}

// No window manager announcing anything: only the screen is known.
DesktopRoom bare(int sw, int sh)
{
    DesktopRoom d = desk(sw, sh, 0, 0);
    // Without this the area of 0 by 0 would pass for an announced one. When it is false, the plan
    // works from the screen's size and keeps a margin, which is why 2048x1536 gets a window of
    // 1960x1470 and not x2.
    d.announced = false;
    return d;
}

// One row of the tables: the text printed on a failure, the input (room, requested, want_full),
// and the plan expected from it.
struct FitCase {
    const char* what;
    DesktopRoom room;
    // 0 leaves the choice to the plan, SCALE_FIT asks for the largest 4:3 picture, and another
    // number is a whole scale.
    int requested;
    bool want_full;
    // full can be true though a window was wanted, when no suitable window fits. fit is false when
    // the largest picture comes out at a whole scale exactly, as 1024x768 does.
    bool full, fit;
    // For a fit picture scale is the size rounded up: 1412 / 1024 is about 1.4 and gives 2, 2132 /
    // 1024 is just over 2 and gives 3. pic_w and pic_h are the picture, w and h the window or
    // screen around it, x and y the picture's place inside that.
    int scale, pic_w, pic_h, w, h, x, y;
    // Set only when a whole scale was asked for by number and could not be had; 0 and SCALE_FIT do
    // not set it.
    bool reduced;
};

// WIN and FULL fill the columns want_full and full, WHOLE and FIT the column fit, so that a row
// can be read without counting booleans.
constexpr bool WIN = false, FULL = true, WHOLE = false, FIT = true;

// clang-format off
const FitCase CASES[] = {
    // openbox's decorations: 1 pixel each side and a 20-pixel title bar, as _NET_FRAME_EXTENTS gives them.
    {"2048x1536 under openbox: x2 would need the title bar's room too, so the fit window",
     desk(2048, 1536, 2048, 1536, 1, 1, 20, 1), 0, WIN, WIN, FIT, 2, 2020, 1515, 2020, 1515, 0, 0, false},
    {"2048x1536, no decorations at all: x2 just fits",
     desk(2048, 1536, 2048, 1536), 0, WIN, WIN, WHOLE, 2, 2048, 1536, 2048, 1536, 0, 0, false},
    {"2048x1536 with a 32-pixel panel: x2 would run under it, so the fit window",
     desk(2048, 1536, 2048, 1504), 0, WIN, WIN, FIT, 2, 2004, 1503, 2004, 1503, 0, 0, false},
    {"1366x768, no decorations, no panel: the fit window is x1 exactly",
     desk(1366, 768, 1366, 768), 0, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, false},
    {"1366x768 with a 28-pixel panel: the whole screen, where fit is x1 exactly",
     desk(1366, 768, 1366, 740), 0, WIN, FULL, WHOLE, 1, 1024, 768, 1366, 768, 171, 0, false},
    {"a work area exactly as wide as the frame: the fit window is x1 exactly",
     desk(1024, 900, 1024, 900), 0, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, false},
    {"a work area as wide as the frame and its decorations: x1 just fits",
     desk(1280, 900, 1030, 900, 3, 3, 20, 1), 0, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, false},
    {"a work area one pixel narrower than the frame: the whole screen, fit",
     desk(1280, 900, 1023, 900), 0, WIN, FULL, FIT, 2, 1200, 900, 1280, 900, 40, 0, false},
    {"1366x768 with a title bar: the whole screen",
     desk(1366, 768, 1366, 768, 1, 1, 20, 1), 0, WIN, FULL, WHOLE, 1, 1024, 768, 1366, 768, 171, 0, false},
    {"1280x800 with a 24-pixel panel and a title bar: the whole screen, the fit picture centred",
     desk(1280, 800, 1280, 776, 1, 1, 20, 1), 0, WIN, FULL, FIT, 2, 1064, 798, 1280, 800, 108, 1, false},
    {"1280x800 with a title bar and no panel: the fit window",
     desk(1280, 800, 1280, 800, 1, 1, 20, 1), 0, WIN, WIN, FIT, 2, 1036, 777, 1036, 777, 0, 0, false},
    {"1920x1080 under openbox: the fit window",
     desk(1920, 1080, 1920, 1080, 1, 1, 20, 1), 0, WIN, WIN, FIT, 2, 1412, 1059, 1412, 1059, 0, 0, false},
    {"2560x1440 under openbox: the fit window",
     desk(2560, 1440, 2560, 1440, 1, 1, 20, 1), 0, WIN, WIN, FIT, 2, 1892, 1419, 1892, 1419, 0, 0, false},
    {"2560x1600, nobody announcing: the margin leaves x2",
     bare(2560, 1600), 0, WIN, WIN, WHOLE, 2, 2048, 1536, 2048, 1536, 0, 0, false},
    {"2048x1536, nobody announcing: the margin keeps x2 off, the fit window within it",
     bare(2048, 1536), 0, WIN, WIN, FIT, 2, 1960, 1470, 1960, 1470, 0, 0, false},
    {"1024x768, nobody announcing: a window as large as the screen, the margin notwithstanding",
     bare(1024, 768), 0, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, false},
    {"800x600, nobody announcing: the whole screen, fit",
     bare(800, 600), 0, WIN, FULL, FIT, 1, 800, 600, 800, 600, 0, 0, false},
    {"--scale 3 on 2560x1600: falls back to x2",
     bare(2560, 1600), 3, WIN, WIN, WHOLE, 2, 2048, 1536, 2048, 1536, 0, 0, true},
    {"--scale 2 on 2048x1536 with a panel: falls back to x1",
     desk(2048, 1536, 2048, 1504), 2, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, true},
    {"--scale 1 on a large desktop",
     desk(4096, 3072, 4096, 3000, 1, 1, 20, 1), 1, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, false},
    {"--scale 2 on 800x600: not even x1 fits, so fit on the whole screen",
     bare(800, 600), 2, WIN, FULL, FIT, 1, 800, 600, 800, 600, 0, 0, true},
    {"--fullscreen on 1920x1080: fit, centred",
     desk(1920, 1080, 1920, 1080), 0, FULL, FULL, FIT, 2, 1440, 1080, 1920, 1080, 240, 0, false},
    {"--fullscreen on 2560x1440: fit, centred",
     desk(2560, 1440, 2560, 1400, 1, 1, 20, 1), 0, FULL, FULL, FIT, 2, 1920, 1440, 2560, 1440, 320, 0, false},
    {"--fullscreen on 2560x1600: fit, centred",
     desk(2560, 1600, 2560, 1600), 0, FULL, FULL, FIT, 3, 2132, 1599, 2560, 1600, 214, 0, false},
    {"--fullscreen --scale 2 on 2560x1600: x2 centred",
     desk(2560, 1600, 2560, 1600), 2, FULL, FULL, WHOLE, 2, 2048, 1536, 2560, 1600, 256, 32, false},
    {"--fullscreen --scale 1 on 2560x1440: x1 centred",
     desk(2560, 1440, 2560, 1400, 1, 1, 20, 1), 1, FULL, FULL, WHOLE, 1, 1024, 768, 2560, 1440, 768, 336, false},
    {"--scale 4 on 1366x768: the whole screen at x1",
     desk(1366, 768, 1366, 740), 4, WIN, FULL, WHOLE, 1, 1024, 768, 1366, 768, 171, 0, true},
    {"scale fit in a window where x2 fits: fit comes to x2 exactly",
     bare(2560, 1600), SCALE_FIT, WIN, WIN, WHOLE, 2, 2048, 1536, 2048, 1536, 0, 0, false},
    {"scale fit in a window between whole scales",
     desk(3000, 2000, 3000, 2000), SCALE_FIT, WIN, WIN, FIT, 3, 2664, 1998, 2664, 1998, 0, 0, false},
    {"scale fit on a 4096x3072 screen: x4 exactly",
     desk(4096, 3072, 4096, 3072), SCALE_FIT, FULL, FULL, WHOLE, 4, 4096, 3072, 4096, 3072, 0, 0, false},
    {"a huge screen stops at x8 in a window",
     desk(16384, 12288, 16384, 12288), 0, WIN, WIN, WHOLE, 8, 8192, 6144, 8192, 6144, 0, 0, false},
};
// clang-format on

void expect_plan(const DisplayPlan& p, const FitCase& c)
{
    // EXPECT keeps going after a mismatch, so one run reports each wrong field of a row, and
    // c.what names the row.
    EXPECT_EQ(p.fullscreen, c.full) << c.what;
    EXPECT_EQ(p.fit, c.fit) << c.what;
    EXPECT_EQ(p.scale, c.scale) << c.what;
    EXPECT_EQ(p.pic_w, c.pic_w) << c.what;
    EXPECT_EQ(p.pic_h, c.pic_h) << c.what;
    // In a window these equal the picture's size and x and y are 0. On the whole screen they are
    // the screen's size, and the picture is centred: (1366 - 1024) / 2 gives x 171.
    EXPECT_EQ(p.w, c.w) << c.what;
    EXPECT_EQ(p.h, c.h) << c.what;
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
    EXPECT_EQ(p.scale_reduced, c.reduced) << c.what;
}

// A manager that does not tell the decorations' size: 4 pixels a side and a 32-pixel title bar
// are assumed, so a work area of 2056x1572 just holds x2 and one pixel less of either only x1.
TEST(WindowFit, AssumedDecorationsAreCounted)
{
    struct Case {
        // The limits come from 2 * 1024 + 4 + 4 = 2056 and 2 * 768 + 32 + 4 = 1572, and for x1
        // from 1032 and 804. A scale of 0 says that not even x1 fits.
        int area_w, area_h, scale;
    } cases[] = {{2056, 1572, 2}, {2056, 1571, 1}, {2055, 1572, 1}, {1032, 804, 1}, {1031, 804, 0}, {1032, 803, 0}};
    for (const Case& c : cases) {
        // The screen is far larger than any area in the table, so only the work area limits the
        // scale.
        DesktopRoom room = desk(4096, 4096, c.area_w, c.area_h);
        // This has to come before the scale is asked for: desk() left the decorations at 0, and
        // with those 2055x1572 would still hold x2.
        assume_decorations(room);
        EXPECT_EQ(largest_window_scale(room), c.scale) << c.area_w << "x" << c.area_h;
    }
}

TEST(WindowFit, PlansTheDisplay)
{
    for (const FitCase& c : CASES)
        expect_plan(plan_display(c.room, c.requested, c.want_full), c);
}

// clang-format off
const FitCase WINDOW_CASES[] = {
    {"F11's window on 1366x768 under openbox with a panel: the largest fit window",
     desk(1366, 768, 1366, 740, 1, 1, 20, 1), 0, WIN, WIN, FIT, 1, 956, 717, 956, 717, 0, 0, false},
    {"F11's window on 1366x768 with a panel and no decorations",
     desk(1366, 768, 1366, 740), 0, WIN, WIN, FIT, 1, 984, 738, 984, 738, 0, 0, false},
    {"F11's window with scale 1 asked on 1366x768: fit, as x1 does not fit",
     desk(1366, 768, 1366, 740, 1, 1, 20, 1), 1, WIN, WIN, FIT, 1, 956, 717, 956, 717, 0, 0, true},
    {"F11's window on 1920x1080 under openbox: as the first start plans it",
     desk(1920, 1080, 1920, 1080, 1, 1, 20, 1), 0, WIN, WIN, FIT, 2, 1412, 1059, 1412, 1059, 0, 0, false},
    {"F11's window with scale 1 asked where it fits: x1",
     desk(1920, 1080, 1920, 1080, 1, 1, 20, 1), 1, WIN, WIN, WHOLE, 1, 1024, 768, 1024, 768, 0, 0, false},
};
// clang-format on

TEST(WindowFit, PlansTheWindowAskedFor)
{
    // plan_window takes no want_full, as it must give a window even where plan_display turns to
    // the whole screen. On 1366x768 with a 28-pixel panel and no decorations it gives 984x738,
    // since 738 is the largest multiple of 3 within 740.
    for (const FitCase& c : WINDOW_CASES)
        expect_plan(plan_window(c.room, c.requested), c);
}

// Every window planned fits the work area with its decorations, at the largest whole scale
// above 1 or else the largest 4:3 picture; every whole screen shows the whole picture, centred.
TEST(WindowFit, AWindowAlwaysFits)
{
    // The loops make 9 * 10 * 3 * 3 * 2 = 1620 plans, odd shapes such as 3840x600 among them, and
    // check rules instead of listed sizes.
    for (int sw : {800, 1024, 1280, 1366, 1600, 1920, 2048, 2560, 3840})
        for (int sh : {600, 768, 800, 900, 1080, 1200, 1440, 1536, 1600, 2160})
            for (int panel : {0, 24, 48})
                for (int title : {0, 20, 32})
                    for (bool asked_window : {false, true}) {
                        const DesktopRoom room = desk(sw, sh, sw, sh - panel, 2, 2, title, 2);
                        const DisplayPlan p = asked_window ? plan_window(room, 0) : plan_display(room, 0, false);
                        // The room left for the picture is worked out here apart from the planner:
                        // 2 + 2 pixels off the width, and the panel, the title bar and 2 pixels
                        // off the height. 1920x1080 with a panel of 24 and a title bar of 20
                        // leaves 1916x1034.
                        const int room_w = sw - 4, room_h = sh - panel - title - 2;
                        // Multiplying across avoids a rounding division, so the ratio has to be
                        // exactly 4:3: 1376 * 3 and 1032 * 4 are both 4128.
                        EXPECT_EQ(p.pic_w * 3, p.pic_h * 4) << sw << "x" << sh;
                        if (p.fullscreen) {
                            // Only plan_display may turn to the whole screen.
                            EXPECT_FALSE(asked_window);
                            // An odd rest is rounded down: a picture 1599 high on a screen of 1600
                            // starts at y 0.
                            EXPECT_EQ(p.x, (sw - p.pic_w) / 2) << sw << "x" << sh;
                            EXPECT_EQ(p.y, (sh - p.pic_h) / 2) << sw << "x" << sh;
                            EXPECT_LE(p.pic_w, sw);
                            EXPECT_LE(p.pic_h, sh);
                            // Exact 4:3 sizes in whole pixels grow by 4 across and 3 down. If the
                            // next one passes the screen in either direction, no larger picture
                            // was possible.
                            EXPECT_TRUE(p.pic_w + 4 > sw || p.pic_h + 3 > sh) << sw << "x" << sh;
                        } else {
                            EXPECT_EQ(p.w, p.pic_w);
                            EXPECT_LE(p.w, room_w) << sw << "x" << sh;
                            EXPECT_LE(p.h, room_h) << sw << "x" << sh;
                            // The same for a fit window against the room: in 1916x1034 the picture
                            // is 1376x1032, and the next height, 1035, is too much. A whole scale
                            // is held against the next whole scale instead, unless it is already
                            // MAX_SCALE.
                            if (p.fit)
                                EXPECT_TRUE(p.w + 4 > room_w || p.h + 3 > room_h) << sw << "x" << sh;
                            else
                                EXPECT_TRUE(p.scale == MAX_SCALE || FRAME_W * (p.scale + 1) > room_w ||
                                            FRAME_H * (p.scale + 1) > room_h)
                                    << sw << "x" << sh;
                            // At x1 the window must also be the largest 4:3 picture. A room of
                            // 1280x770 holds 1024x768 but not 1028x771, so x1 is right there; with
                            // one more row the fit picture would be larger.
                            EXPECT_TRUE(p.fit || p.scale > 1 || p.w + 4 > room_w || p.h + 3 > room_h)
                                << "x1 only where fit comes to it: " << sw << "x" << sh;
                        }
                    }
}

}  // namespace
