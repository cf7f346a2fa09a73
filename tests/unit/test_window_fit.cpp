// The window fit: the window with its decorations inside the room the panels leave, else the
// whole screen with the frame centred; a requested scale that does not fit falls back.
#include <gtest/gtest.h>

#include "devices/window_fit.h"

namespace {

// screen, work area, decorations (left, right, top, bottom) as a window manager announces them.
DesktopRoom desk(int sw, int sh, int aw, int ah, int l = 0, int r = 0, int t = 0, int b = 0)
{
    DesktopRoom d;
    d.screen_w = sw;
    d.screen_h = sh;
    d.area_w = aw;
    d.area_h = ah;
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
    d.announced = false;
    return d;
}

struct FitCase {
    const char* what;
    DesktopRoom room;
    int requested;
    bool want_full;
    bool full;
    int scale, w, h, x, y;
    bool reduced;
};

// clang-format off
const FitCase CASES[] = {
    // openbox's decorations: 1 pixel each side and a 20-pixel title bar, as _NET_FRAME_EXTENTS gives them.
    {"2048x1536, no panel: x2 would need the title bar's room too",
     desk(2048, 1536, 2048, 1536, 1, 1, 20, 1), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"2048x1536, no decorations at all: x2 just fits",
     desk(2048, 1536, 2048, 1536), 0, false, false, 2, 2048, 1536, 0, 0, false},
    {"2048x1536 with a 32-pixel panel: x2 would run under it",
     desk(2048, 1536, 2048, 1504), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"1366x768, no decorations, no panel: x1 just fits",
     desk(1366, 768, 1366, 768), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"a work area exactly as wide as the frame: x1 just fits",
     desk(1024, 900, 1024, 900), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"a work area as wide as the frame and its decorations: x1 just fits",
     desk(1280, 900, 1030, 900, 3, 3, 20, 1), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"a work area one pixel narrower than the frame: the whole screen",
     desk(1280, 900, 1023, 900), 0, false, true, 1, 1280, 900, 128, 66, false},
    {"1366x768 with a 28-pixel panel: the whole screen",
     desk(1366, 768, 1366, 740), 0, false, true, 1, 1366, 768, 171, 0, false},
    {"1366x768 with a title bar: the whole screen",
     desk(1366, 768, 1366, 768, 1, 1, 20, 1), 0, false, true, 1, 1366, 768, 171, 0, false},
    {"1280x800 with a 24-pixel panel and a title bar: the whole screen, centred",
     desk(1280, 800, 1280, 776, 1, 1, 20, 1), 0, false, true, 1, 1280, 800, 128, 16, false},
    {"1280x800 with a title bar and no panel: x1 fits",
     desk(1280, 800, 1280, 800, 1, 1, 20, 1), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"2560x1440 under openbox: x1",
     desk(2560, 1440, 2560, 1440, 1, 1, 20, 1), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"2560x1600, nobody announcing: the margin leaves x2",
     bare(2560, 1600), 0, false, false, 2, 2048, 1536, 0, 0, false},
    {"2048x1536, nobody announcing: the margin keeps x2 off",
     bare(2048, 1536), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"1024x768, nobody announcing: a window as large as the screen",
     bare(1024, 768), 0, false, false, 1, 1024, 768, 0, 0, false},
    {"800x600, nobody announcing: the whole screen",
     bare(800, 600), 0, false, true, 1, 800, 600, 0, 0, false},
    {"--scale 3 on 2560x1600: falls back to x2",
     bare(2560, 1600), 3, false, false, 2, 2048, 1536, 0, 0, true},
    {"--scale 2 on 2048x1536 with a panel: falls back to x1",
     desk(2048, 1536, 2048, 1504), 2, false, false, 1, 1024, 768, 0, 0, true},
    {"--scale 1 on a large desktop",
     desk(4096, 3072, 4096, 3000, 1, 1, 20, 1), 1, false, false, 1, 1024, 768, 0, 0, false},
    {"--fullscreen on 2560x1600: x2 centred",
     desk(2560, 1600, 2560, 1600), 0, true, true, 2, 2560, 1600, 256, 32, false},
    {"--fullscreen --scale 1 on 2560x1440: x1 centred",
     desk(2560, 1440, 2560, 1400, 1, 1, 20, 1), 1, true, true, 1, 2560, 1440, 768, 336, false},
    {"--scale 4 on 1366x768: the whole screen at x1",
     desk(1366, 768, 1366, 740), 4, false, true, 1, 1366, 768, 171, 0, true},
    {"a huge screen stops at x8",
     desk(16384, 12288, 16384, 12288), 0, false, false, 8, 8192, 6144, 0, 0, false},
};
// clang-format on

TEST(WindowFit, PlansTheDisplay)
{
    for (const FitCase& c : CASES) {
        const DisplayPlan p = plan_display(c.room, c.requested, c.want_full);
        EXPECT_EQ(p.fullscreen, c.full) << c.what;
        EXPECT_EQ(p.scale, c.scale) << c.what;
        EXPECT_EQ(p.w, c.w) << c.what;
        EXPECT_EQ(p.h, c.h) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.scale_reduced, c.reduced) << c.what;
    }
}

// Every window planned fits the work area with its decorations; every whole screen shows the
// whole frame.
TEST(WindowFit, AWindowAlwaysFits)
{
    for (int sw : {800, 1024, 1280, 1366, 1600, 1920, 2048, 2560, 3840})
        for (int sh : {600, 768, 800, 900, 1080, 1200, 1440, 1536, 1600, 2160})
            for (int panel : {0, 24, 48})
                for (int title : {0, 20, 32}) {
                    const DesktopRoom room = desk(sw, sh, sw, sh - panel, 2, 2, title, 2);
                    const DisplayPlan p = plan_display(room, 0, false);
                    if (p.fullscreen) {
                        EXPECT_GE(p.x, 0);
                        EXPECT_GE(p.y, 0);
                        if (sw >= FRAME_W && sh >= FRAME_H) {
                            EXPECT_LE(p.x + FRAME_W * p.scale, sw);
                            EXPECT_LE(p.y + FRAME_H * p.scale, sh);
                        }
                    } else {
                        EXPECT_LE(p.w + 4, sw) << sw << "x" << sh;
                        EXPECT_LE(p.h + title + 2, sh - panel) << sw << "x" << sh;
                        // and is the largest that does
                        const int next = p.scale + 1;
                        EXPECT_TRUE(p.scale == MAX_SCALE || FRAME_W * next + 4 > sw ||
                                    FRAME_H * next + title + 2 > sh - panel)
                            << sw << "x" << sh;
                    }
                }
}

}  // namespace
