// Benchmark: composing and showing the game screen of a busy room (draw_screen) against a
// baseline of the same memory traffic and against memset and memcpy of the same bytes, all in
// the same run; medians of wall and CPU time, and the ratios of the CPU times.
// By default headless: the library without a display and a memory bitmap as the display.
// With --x11 first, on the real X screen (a window under $DISPLAY): draw_screen then sends
// every frame to the X server, and CPU time is the whole process's (the library's X thread
// too). The built data.dat and dravnor.dat are read from the game folder (run there, or set
// DRAVNOR_DATA_DIR).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "devices/data_files.h"
#include "devices/presenter.h"
#include "display/resources.h"
#include "display/screen.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "state/new_game.h"
#include "world/castle_file.h"
#include "world/room_change.h"

namespace {

constexpr int SCREEN_WIDTH = FRAME_W;
constexpr int SCREEN_HEIGHT = FRAME_H;
BITMAP* memory_display = nullptr;  // the display headless; a scratch frame with --x11
bool on_x11 = false;

// Things drawn over the tiles in a room: monsters, items lying there, item letters.
int busyness(int room)
{
    int n = 0;
    for (const MonsterRecord& m : game.monsters)
        n += m.room == room ? 2 : 0;
    for (const ItemRecord& it : game.items)
        n += it.room == room ? 1 : 0;
    return n;
}

// Loads the data files, builds a new game and puts the player in the busiest room, with
// both message lines full. Returns the room, or 0 when a file fails.
int set_up_game()
{
    if (install_allegro(on_x11 ? SYSTEM_AUTODETECT : SYSTEM_NONE, &errno, atexit) != 0)
        return 0;
    set_color_depth(16);
    if (on_x11 && set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0) {
        std::fprintf(stderr, "draw_screen_bench: no X screen: %s\n", allegro_error);
        return 0;
    }
    const std::string resources = load_resources(data_path("data.dat"));
    if (!resources.empty()) {
        std::fprintf(stderr, "draw_screen_bench: %s: %s\n", data_path("data.dat").c_str(), resources.c_str());
        return 0;
    }
    const std::string fault = load_whole_castle(data_path("dravnor.dat"));
    if (!fault.empty()) {
        std::fprintf(stderr, "draw_screen_bench: %s: %s\n", data_path("dravnor.dat").c_str(), fault.c_str());
        return 0;
    }
    start_new_game();
    memory_display = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    game.back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    set_display_surface(on_x11 ? nullptr : memory_display);

    int busiest = 1;
    for (int r = 1; r <= ROOM_COUNT; ++r)
        if (busyness(r) > busyness(busiest))
            busiest = r;
    game.current_room = busiest;
    enter_room(busiest);
    game.player_x = 384;
    game.player_y = 288;
    game.player_frame = 4;
    game.health = 200;
    std::snprintf(game.message_line1, sizeof game.message_line1, "%s",
                  "You Strike The Monster With Your Sword And It Howls In The Dark Of The Hall!");
    std::snprintf(game.message_line2, sizeof game.message_line2, "%s",
                  "It Strikes Back And You Lose Some Of Your Health, Brave Knight.");
    return busiest;
}

// A frame that differs from the last one (the knight's step frame alternates), so that
// draw_screen composes and presents every time: from the room layer, or from scratch.
void draw_changed_frames(benchmark::State& state, bool cache)
{
    set_frame_cache(cache);
    for (auto _ : state) {
        game.player_frame = game.player_frame == 4 ? 5 : 4;
        draw_screen();
        benchmark::DoNotOptimize(display_surface()->line[0][0]);
    }
    set_frame_cache(true);
}

void BM_draw_screen(benchmark::State& state) { draw_changed_frames(state, true); }
void BM_draw_screen_from_scratch(benchmark::State& state) { draw_changed_frames(state, false); }

// A frame the display already shows: nothing is composed or sent.
void BM_draw_screen_unchanged(benchmark::State& state)
{
    draw_screen();
    for (auto _ : state) {
        draw_screen();
        benchmark::DoNotOptimize(display_surface()->line[0][0]);
    }
}

// The memory traffic of a frame without the game: clear the frame, copy 432 tiles of 32 by
// 32 at 16 bits into it, copy the whole frame to the display.
void BM_baseline(benchmark::State& state)
{
    BITMAP* tile = object_bitmap(tile_object('a'));
    BITMAP* frame = game.back_buffer;
    for (auto _ : state) {
        clear_to_color(frame, makecol(0, 0, 0));
        for (int row = 0; row < PLAYFIELD_ROWS; ++row)
            for (int col = 0; col < PLAYFIELD_COLS; ++col)
                blit(tile, frame, 0, 0, PLAYFIELD_X + TILE * col, PLAYFIELD_Y + TILE * row, TILE, TILE);
        blit(frame, display_surface(), 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        benchmark::DoNotOptimize(display_surface()->line[0][0]);
    }
}

// The same bytes moved by memset and memcpy alone, between memory bitmaps.
void BM_memset_memcpy(benchmark::State& state)
{
    BITMAP* tile = object_bitmap(tile_object('a'));
    BITMAP* frame = game.back_buffer;
    BITMAP* target = memory_display;
    const size_t row = SCREEN_WIDTH * 2, tile_row = TILE * 2;
    for (auto _ : state) {
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            std::memset(frame->line[y], 0, row);
        for (int r = 0; r < PLAYFIELD_ROWS; ++r)
            for (int c = 0; c < PLAYFIELD_COLS; ++c)
                for (int y = 0; y < TILE; ++y)
                    std::memcpy(frame->line[PLAYFIELD_Y + TILE * r + y] + (PLAYFIELD_X + TILE * c) * 2, tile->line[y],
                                tile_row);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            std::memcpy(target->line[y], frame->line[y], row);
        benchmark::DoNotOptimize(target->line[0][0]);
    }
}

// Presenting a composed frame at a whole-number scale onto a display of that size.
void BM_present(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    BITMAP* big = create_bitmap(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
    set_display_surface(big);
    set_presentation(scale, 0, 0);
    draw_screen();
    for (auto _ : state) {
        present_frame(game.back_buffer);
        benchmark::DoNotOptimize(big->line[0][0]);
    }
    set_presentation(1, 0, 0);
    set_display_surface(on_x11 ? nullptr : memory_display);
    destroy_bitmap(big);
}

// A pass of play with the knight walking, at a whole-number scale onto a display of that size:
// a step left or right (his walking frame changes too), then draw_screen composes the frame
// and presents it. What it costs beyond scale 1 is the presenting of what changed.
void BM_walk_pass(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    BITMAP* big = create_bitmap(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
    set_display_surface(big);
    set_presentation(scale, 0, 0);
    const int x = game.player_x, frame = game.player_frame;
    draw_screen();
    int step = 0;
    for (auto _ : state) {
        game.player_x = x + ((step & 1) ? 16 : 0);
        game.player_frame = (step & 1) ? 6 : 7;
        ++step;
        draw_screen();
        benchmark::DoNotOptimize(big->line[0][0]);
    }
    game.player_x = x;
    game.player_frame = frame;
    set_presentation(1, 0, 0);
    set_display_surface(on_x11 ? nullptr : memory_display);
    destroy_bitmap(big);
}

// The same pass at fit on the whole of a screen of the frame's shape's height (1920x1080:
// the picture 1440x1080; 2560x1440: 1920x1440), centred: what changed is mixed and sent.
void BM_walk_pass_fit(benchmark::State& state)
{
    const int screen_w = static_cast<int>(state.range(0)), screen_h = screen_w * 9 / 16;
    const int pic_h = screen_h, pic_w = pic_h * 4 / 3;
    BITMAP* big = create_bitmap(screen_w, screen_h);
    set_display_surface(big);
    set_fit_presentation(pic_w, pic_h, (screen_w - pic_w) / 2, 0);
    const int x = game.player_x, frame = game.player_frame;
    draw_screen();
    int step = 0;
    for (auto _ : state) {
        game.player_x = x + ((step & 1) ? 16 : 0);
        game.player_frame = (step & 1) ? 6 : 7;
        ++step;
        draw_screen();
        benchmark::DoNotOptimize(big->line[0][0]);
    }
    game.player_x = x;
    game.player_frame = frame;
    set_presentation(1, 0, 0);
    set_display_surface(on_x11 ? nullptr : memory_display);
    destroy_bitmap(big);
}

// Presenting a whole composed frame at fit on such a screen (a new room, the display opened anew).
void BM_present_fit(benchmark::State& state)
{
    const int screen_w = static_cast<int>(state.range(0)), screen_h = screen_w * 9 / 16;
    const int pic_h = screen_h, pic_w = pic_h * 4 / 3;
    BITMAP* big = create_bitmap(screen_w, screen_h);
    set_display_surface(big);
    set_fit_presentation(pic_w, pic_h, (screen_w - pic_w) / 2, 0);
    draw_screen();
    for (auto _ : state) {
        present_frame(game.back_buffer);
        benchmark::DoNotOptimize(big->line[0][0]);
    }
    set_presentation(1, 0, 0);
    set_display_surface(on_x11 ? nullptr : memory_display);
    destroy_bitmap(big);
}

// What knowing an unchanged frame by its pixels would cost: comparing two equal frames.
void BM_compare_frames(benchmark::State& state)
{
    BITMAP* frame = game.back_buffer;
    blit(frame, memory_display, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (auto _ : state) {
        int same = 1;
        for (int y = 0; y < SCREEN_HEIGHT && same; ++y)
            same = std::memcmp(frame->line[y], memory_display->line[y], SCREEN_WIDTH * 2) == 0;
        benchmark::DoNotOptimize(same);
    }
}

// Keeps the median real and CPU time of every benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double wall = 0, cpu = 0;  // microseconds
    };
    std::map<std::string, Times> medians;

    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] = {
                    r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }
};

void register_benchmarks()
{
    benchmark::internal::Benchmark* all[] = {
        benchmark::RegisterBenchmark("BM_draw_screen", BM_draw_screen),
        benchmark::RegisterBenchmark("BM_draw_screen_from_scratch", BM_draw_screen_from_scratch),
        benchmark::RegisterBenchmark("BM_draw_screen_unchanged", BM_draw_screen_unchanged),
        benchmark::RegisterBenchmark("BM_baseline", BM_baseline),
        benchmark::RegisterBenchmark("BM_memset_memcpy", BM_memset_memcpy),
        benchmark::RegisterBenchmark("BM_compare_frames", BM_compare_frames),
        benchmark::RegisterBenchmark("BM_present", BM_present)->Arg(1)->Arg(2),
        benchmark::RegisterBenchmark("BM_walk_pass", BM_walk_pass)->Arg(1)->Arg(2)->Arg(4),
        benchmark::RegisterBenchmark("BM_walk_pass_fit", BM_walk_pass_fit)->Arg(1920)->Arg(2560),
        benchmark::RegisterBenchmark("BM_present_fit", BM_present_fit)->Arg(1920)->Arg(2560),
    };
    for (benchmark::internal::Benchmark* b : all) {
        b->Unit(benchmark::kMicrosecond);
        if (on_x11)
            b->MeasureProcessCPUTime();
    }
}

}  // namespace

// One line a figure for the benchmark script: "figure NAME CPU_US WALL_US".
int main(int argc, char** argv)
{
    std::vector<char*> args = {argv[0]};
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--x11") == 0) {
        on_x11 = true;
        first = 2;
    }
    const int room = set_up_game();
    if (room == 0)
        return 1;
    register_benchmarks();
    // Repeated and interleaved, so that all see the same load of the machine; the later
    // arguments of the command line win over these.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(interleave);
    args.push_back(aggregates);
    for (int i = first; i < argc; ++i)
        args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("room %d%s\n", room, on_x11 ? ", to the X screen" : ", to a memory bitmap");
    for (const auto& [name, t] : reporter.medians)
        std::printf("figure %s %.1f %.1f\n", name.c_str(), t.cpu, t.wall);
    const auto draw = reporter.medians["BM_draw_screen"], base = reporter.medians["BM_baseline"];
    if (draw.cpu > 0 && base.cpu > 0)
        std::printf("draw_screen of room %d: CPU %.1f us, baseline CPU %.1f us, ratio %.2f\n", room, draw.cpu, base.cpu,
                    draw.cpu / base.cpu);
    const auto w1 = reporter.medians["BM_walk_pass/1"], w2 = reporter.medians["BM_walk_pass/2"],
               w4 = reporter.medians["BM_walk_pass/4"];
    if (w1.cpu > 0)
        std::printf("a walking pass: CPU %.1f us at x1, %.1f us at x2 (%.2fx), %.1f us at x4 (%.2fx)\n", w1.cpu, w2.cpu,
                    w2.cpu / w1.cpu, w4.cpu, w4.cpu / w1.cpu);
    const auto f1920 = reporter.medians["BM_walk_pass_fit/1920"], f2560 = reporter.medians["BM_walk_pass_fit/2560"];
    if (w1.cpu > 0 && f1920.cpu > 0)
        std::printf("a walking pass at fit: CPU %.1f us on 1920x1080 (%.2fx x1), %.1f us on 2560x1440 (%.2fx x1)\n",
                    f1920.cpu, f1920.cpu / w1.cpu, f2560.cpu, f2560.cpu / w1.cpu);
    return 0;
}
