// The fit picture: the frame scaled up by the whole factor that covers the picture, then each
// display pixel the average of the area it covers; only what changed is sent, and the display
// is always what a whole present shows.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/presenter.h"
#include "display/screen.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "support/headless.h"

namespace {

struct Rgb {
    double r, g, b;
};

// A frame pixel's 16-bit fields: red and blue 0 to 31, green 0 to 63.
Rgb fields(int c)
{
    return {static_cast<double>(c >> 11 & 31), static_cast<double>(c >> 5 & 63), static_cast<double>(c & 31)};
}

// What a display pixel should be, reckoned the long way: the frame drawn k times larger, k the
// whole factor that covers the picture, and the display pixel's own area of that averaged.
class Reference {
public:
    Reference(BITMAP* frame, int pic_w, int pic_h) : frame_(frame), pic_w_(pic_w), pic_h_(pic_h)
    {
        k_ = std::max(1, (pic_w + FRAME_W - 1) / FRAME_W);
    }
    Rgb at(int ox, int oy) const
    {
        const double big_w = FRAME_W * k_, big_h = FRAME_H * k_;
        const double x0 = ox * big_w / pic_w_, x1 = (ox + 1) * big_w / pic_w_;
        const double y0 = oy * big_h / pic_h_, y1 = (oy + 1) * big_h / pic_h_;
        Rgb sum{0, 0, 0};
        for (int by = static_cast<int>(y0); by < std::ceil(y1); ++by)
            for (int bx = static_cast<int>(x0); bx < std::ceil(x1); ++bx) {
                const double share = (std::min<double>(bx + 1, x1) - std::max<double>(bx, x0)) *
                                     (std::min<double>(by + 1, y1) - std::max<double>(by, y0));
                const Rgb p = fields(getpixel(frame_, bx / k_, by / k_));
                sum.r += share * p.r;
                sum.g += share * p.g;
                sum.b += share * p.b;
            }
        const double area = (x1 - x0) * (y1 - y0);
        return {sum.r / area, sum.g / area, sum.b / area};
    }
    // True when the display pixel lies within one frame pixel.
    bool whole(int ox, int oy) const
    {
        const double x0 = ox * double(FRAME_W) / pic_w_, x1 = (ox + 1) * double(FRAME_W) / pic_w_;
        const double y0 = oy * double(FRAME_H) / pic_h_, y1 = (oy + 1) * double(FRAME_H) / pic_h_;
        return std::ceil(x1) - std::floor(x0) == 1 && std::ceil(y1) - std::floor(y0) == 1;
    }

private:
    BITMAP* frame_;
    int pic_w_, pic_h_, k_;
};

BITMAP* random_frame(unsigned seed)
{
    BITMAP* frame = create_bitmap(FRAME_W, FRAME_H);
    std::srand(seed);
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x)
            putpixel(frame, x, y, makecol(std::rand() & 255, std::rand() & 255, std::rand() & 255));
    return frame;
}

bool same_bitmaps(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(a->line[y], b->line[y], static_cast<size_t>(a->w) * 2) != 0)
            return false;
    return true;
}

struct FitSize {
    int screen_w, screen_h, pic_w, pic_h;
};

// The whole screens of 1920x1080 and 2560x1440, and the window F11 gives on a 1366x768 laptop.
const FitSize SIZES[] = {{1920, 1080, 1440, 1080}, {2560, 1440, 1920, 1440}, {956, 717, 956, 717}};

class FitPresenter : public ::testing::TestWithParam<FitSize> {
protected:
    void SetUp() override
    {
        reset_game();
        const FitSize s = GetParam();
        display = create_bitmap(s.screen_w, s.screen_h);
        fresh = create_bitmap(s.screen_w, s.screen_h);
        clear_to_color(display, margin_colour());
        clear_to_color(fresh, margin_colour());
        set_display_surface(display);
        x = (s.screen_w - s.pic_w) / 2;
        y = (s.screen_h - s.pic_h) / 2;
        set_fit_presentation(s.pic_w, s.pic_h, x, y);
    }
    void TearDown() override
    {
        set_presentation(1, 0, 0);
        set_display_surface(test_display());
        destroy_bitmap(display);
        destroy_bitmap(fresh);
    }
    static int margin_colour() { return makecol(0, 0, 255); }
    // The display equals a whole present of the frame on a fresh surface.
    bool as_a_whole_present(BITMAP* frame)
    {
        set_display_surface(fresh);
        present_frame(frame);
        set_display_surface(display);
        return same_bitmaps(display, fresh);
    }

    BITMAP* display = nullptr;
    BITMAP* fresh = nullptr;
    int x = 0, y = 0;
};

TEST_P(FitPresenter, EveryDisplayPixelIsTheAverageOfTheAreaItCovers)
{
    const FitSize s = GetParam();
    EXPECT_TRUE(presentation_fit());
    EXPECT_EQ(presented_w(), s.pic_w);
    EXPECT_EQ(screen_w(), FRAME_W);  // the game composes its own frame
    EXPECT_EQ(screen_h(), FRAME_H);
    BITMAP* frame = random_frame(7);
    present_frame(frame);
    const Reference ref(frame, s.pic_w, s.pic_h);
    double worst = 0;
    int whole_wrong = 0, sampled = 0;
    for (int oy = 0; oy < s.pic_h; oy += 3)
        for (int ox = 0; ox < s.pic_w; ox += 2) {
            const int c = getpixel(display, x + ox, y + oy);
            if (ref.whole(ox, oy)) {
                whole_wrong += c != getpixel(frame, ox * FRAME_W / s.pic_w, oy * FRAME_H / s.pic_h);
                continue;
            }
            const Rgb want = ref.at(ox, oy), got = fields(c);
            worst =
                std::max({worst, std::fabs(want.r - got.r), std::fabs(want.g - got.g) / 2, std::fabs(want.b - got.b)});
            ++sampled;
        }
    EXPECT_EQ(whole_wrong, 0) << "a display pixel within one frame pixel is that pixel, exactly";
    EXPECT_GT(sampled, 1000);
    // Weights in 32nds and two roundings: within a step and a half of 5-bit colour.
    EXPECT_LE(worst, 1.5);
    // Nothing drawn outside the picture.
    int outside = 0;
    for (int oy = 0; oy < s.screen_h; ++oy)
        for (int ox = 0; ox < s.screen_w; ++ox)
            if (ox < x || ox >= x + s.pic_w || oy < y || oy >= y + s.pic_h)
                outside += getpixel(display, ox, oy) != margin_colour();
    EXPECT_EQ(outside, 0);
    destroy_bitmap(frame);
}

// Each frame column weighs the same on the display, pic_w / FRAME_W display columns of it: no
// column is doubled where its neighbour is not.
TEST_P(FitPresenter, EveryFrameColumnWeighsTheSame)
{
    const FitSize s = GetParam();
    BITMAP* frame = create_bitmap(FRAME_W, FRAME_H);
    const double want = 31.0 * s.pic_w / FRAME_W;
    double worst = 0;
    for (int phase = 0; phase < 4; ++phase) {
        clear_to_color(frame, makecol(0, 0, 0));
        for (int fx = phase; fx < FRAME_W; fx += 4)
            vline(frame, fx, 0, FRAME_H - 1, makecol(255, 255, 255));
        present_frame(frame);
        const int oy = y + s.pic_h / 2;
        for (int fx = phase; fx < FRAME_W; fx += 4) {
            const int from = std::max(0, fx * s.pic_w / FRAME_W - 1);
            const int to = std::min(s.pic_w, (fx + 1) * s.pic_w / FRAME_W + 2);
            double red = 0;
            for (int ox = from; ox < to; ++ox)
                red += getpixel(display, x + ox, oy) >> 11 & 31;
            worst = std::max(worst, std::fabs(red - want));
        }
    }
    EXPECT_LE(worst, 1.25) << "a white column's display columns sum to " << want;
    destroy_bitmap(frame);
}

// A knight walking across rooms: only the changed areas are mixed and sent, and the display is
// what a whole present shows; a box over it, then the frame again.
TEST_P(FitPresenter, OnlyWhatChangedIsSentAndTheDisplayIsExact)
{
    const FitSize s = GetParam();
    game.current_room = 3;
    game.player_x = 320;
    game.player_y = 320;
    draw_screen();
    const unsigned long long whole = static_cast<unsigned long long>(s.pic_w) * s.pic_h;
    for (int step = 0; step < 6; ++step) {
        const unsigned long long before = display_pixels_sent();
        game.player_x += 16;
        game.player_frame = step % 2 ? 6 : 7;
        draw_screen();
        EXPECT_LT(display_pixels_sent() - before, whole / 20) << "step " << step;
        EXPECT_TRUE(as_a_whole_present(game.back_buffer)) << "step " << step;
        draw_screen();
    }
    BITMAP* box = create_bitmap(101, 61);
    clear_to_color(box, makecol(255, 255, 0));
    putpixel(box, 0, 0, makecol(255, 0, 255));  // the mask: the frame shows through
    show_box(box);
    BITMAP* under = create_bitmap(FRAME_W, FRAME_H);
    blit(game.back_buffer, under, 0, 0, 0, 0, FRAME_W, FRAME_H);
    draw_sprite(under, box, (FRAME_W - box->w) / 2, (FRAME_H - box->h) / 2);
    EXPECT_TRUE(as_a_whole_present(under)) << "the box mixed with what lies around it";
    destroy_bitmap(under);
    destroy_bitmap(box);
    game.player_x += 16;
    draw_screen();
    EXPECT_TRUE(as_a_whole_present(game.back_buffer)) << "the box painted over";
    clear_to_color(display, margin_colour());
    present_again();
    EXPECT_TRUE(as_a_whole_present(game.back_buffer)) << "sent again whole";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitPresenter, ::testing::ValuesIn(SIZES));

TEST(FitPresentation, AWholeScaleIsNoFit)
{
    set_fit_presentation(2048, 1536, 0, 0);
    EXPECT_FALSE(presentation_fit());
    EXPECT_EQ(presentation_scale(), 2);
    set_fit_presentation(1440, 1080, 240, 0);
    EXPECT_TRUE(presentation_fit());
    EXPECT_EQ(presentation_scale(), 2);  // the factor that covers it
    set_presentation(1, 0, 0);
    EXPECT_FALSE(presentation_fit());
    EXPECT_EQ(presented_w(), FRAME_W);
}

}  // namespace
