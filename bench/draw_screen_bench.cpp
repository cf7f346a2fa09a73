// Benchmark: composing and showing the game screen of a busy room (draw_screen) against a
// baseline of the same memory traffic, measured in the same run, and their ratio.
// Headless: the library without a display, the built data.dat and dravnor.dat, a memory
// bitmap as the display. Run from the game folder (or with DRAVNOR_DATA_DIR set).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "actors/monster_step.h"
#include "devices/data_files.h"
#include "devices/presenter.h"
#include "display/resources.h"
#include "display/screen.h"
#include "items/pickup_search.h"
#include "state/game_state.h"
#include "world/castle_file.h"
#include "world/room_change.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
BITMAP* display = nullptr;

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
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 0;
    set_color_depth(16);
    game.datafile = load_datafile(data_path("data.dat").c_str());
    if (!game.datafile || !check_resources(game.datafile).empty()) {
        std::fprintf(stderr, "draw_screen_bench: %s: not a usable resource file\n", data_path("data.dat").c_str());
        return 0;
    }
    game.game_font = static_cast<FONT*>(game.datafile[OBJ_FONT].dat);
    const std::string fault = load_castle(data_path("dravnor.dat").c_str());
    if (!fault.empty()) {
        std::fprintf(stderr, "draw_screen_bench: %s: %s\n", data_path("dravnor.dat").c_str(), fault.c_str());
        return 0;
    }
    init_monsters();
    init_items();
    display = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    game.back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    set_display_surface(display);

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

void BM_draw_screen(benchmark::State& state)
{
    for (auto _ : state) {
        draw_screen();
        benchmark::DoNotOptimize(display->line[0][0]);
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
        blit(frame, display, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        benchmark::DoNotOptimize(display->line[0][0]);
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
    set_display_surface(display);
    destroy_bitmap(big);
}

BENCHMARK(BM_draw_screen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_present)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Keeps the median of every benchmark as the console shows them.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medians;   // function name -> real time in microseconds

    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int room = set_up_game();
    if (room == 0)
        return 1;
    // Repeated and interleaved, so that both see the same load of the machine; the later
    // arguments of the command line win over these.
    std::vector<char*> args = {argv[0]};
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(interleave);
    args.push_back(aggregates);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double draw = reporter.medians["BM_draw_screen"];
    const double base = reporter.medians["BM_baseline"];
    if (draw > 0 && base > 0)
        std::printf("draw_screen of room %d: %.1f us, baseline %.1f us, ratio %.2f\n", room, draw, base, draw / base);
    const double x1 = reporter.medians["BM_present/1"], x2 = reporter.medians["BM_present/2"];
    if (x1 > 0 && x2 > 0)
        std::printf("present_frame: x1 %.1f us, x2 %.1f us\n", x1, x2);
    return 0;
}
