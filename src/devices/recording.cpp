// Recording and replay as an input source and a time source laid over the ones in use, plus
// the seed they note or give back.
#include "devices/recording.h"

#include <allegro.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "devices/clock.h"
#include "devices/input.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Mode { off, record, replay };

Mode mode = Mode::off;
const InputSource* below = nullptr;      // the source the recording samples, or that a replay hands back to
const TimeSource* time_below = nullptr;  // the same for the time
bool snapshot[KEY_MAX];
int32_t poll_count = 0;
Recording notes;  // being noted, or being replayed
size_t next_key = 0;
size_t next_char = 0;
size_t next_tick = 0;
bool fast = false;
void (*replay_ended)() = nullptr;

// Replay timing.
bool clock_running = false;
bool pass_open = false;
Clock::time_point first_poll;
Clock::time_point pass_start;
double pass_start_cpu_ms = 0;
ReplayFigures figures = {};
double total_pass_ms = 0;
std::vector<double> pass_ms;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// CPU time of the calling thread: the game's (the library's threads do not count).
double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The pass time below which the given share of the passes falls (nearest rank), from sorted times.
double percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0;
    size_t rank = static_cast<size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
    rank = std::min(std::max<size_t>(rank, 1), sorted.size());
    return sorted[rank - 1];
}

bool snapshot_down(int scancode) { return scancode > 0 && scancode < KEY_MAX && snapshot[scancode]; }

// Recording.

void sample_below()
{
    for (int k = 1; k < KEY_MAX; ++k) {
        const bool down = below->key_down(k);
        if (down != snapshot[k]) {
            snapshot[k] = down;
            notes.keys.push_back({poll_count, static_cast<uint8_t>(k), static_cast<uint8_t>(down)});
        }
    }
}

void note_poll()
{
    ++poll_count;
    sample_below();
}

// The source below takes its own sample at the same poll (a pass poll, or the end of a wait).
void record_pass_poll()
{
    if (below->pass_poll)
        below->pass_poll();
    note_poll();
}

void record_idle()
{
    below->idle();
    note_poll();
}

bool record_char_ready() { return below->char_ready(); }

int record_read_char()
{
    const int c = below->read_char();
    notes.chars.push_back({poll_count, static_cast<uint8_t>(c)});
    return c;
}

void record_clear_chars() { below->clear_chars(); }

const InputSource recorder = {snapshot_down,    record_idle,        record_char_ready,
                              record_read_char, record_clear_chars, record_pass_poll};

bool record_take_tick()
{
    const bool live = time_below->take_tick();
    notes.ticks.push_back(live);
    return live;
}

void record_pace(int ms) { time_below->pace(ms); }

const TimeSource recorder_time = {record_take_tick, record_pace};

// Replay.

void close_pass()
{
    if (!pass_open)
        return;
    const double ms = ms_since(pass_start);
    ++figures.passes;
    total_pass_ms += ms;
    if (ms > figures.worst_ms)
        figures.worst_ms = ms;
    figures.most_cpu_ms = std::max(figures.most_cpu_ms, thread_cpu_ms() - pass_start_cpu_ms);
    pass_ms.push_back(ms);
    pass_open = false;
}

void stop_replay()
{
    close_pass();
    figures.seconds = clock_running ? ms_since(first_poll) / 1000.0 : 0.0;
    figures.mean_ms = figures.passes ? total_pass_ms / figures.passes : 0.0;
    std::sort(pass_ms.begin(), pass_ms.end());
    figures.median_ms = percentile(pass_ms, 0.5);
    figures.p99_ms = percentile(pass_ms, 0.99);
    figures.p999_ms = percentile(pass_ms, 0.999);
    set_input_source(below);
    set_time_source(time_below);
    mode = Mode::off;
    fast = false;
    if (void (*ended)() = replay_ended) {
        replay_ended = nullptr;
        ended();
    }
}

void apply_changes()
{
    while (next_key < notes.keys.size() && notes.keys[next_key].poll <= poll_count) {
        const KeyChange& k = notes.keys[next_key++];
        snapshot[k.key] = k.down != 0;
    }
}

// The next poll; beyond the last one recorded the replay has run out.
void replay_poll()
{
    if (!clock_running) {
        first_poll = Clock::now();
        clock_running = true;
    }
    // Compared before counting, so a count up to INT32_MAX never overflows. The live keyboard
    // is sampled too, only for the window's close button: pressed during a replay, it ends the
    // replay and reaches the game at once.
    if (below->pass_poll)
        below->pass_poll();
    if (poll_count >= notes.polls || below->key_down(KEY_WINDOW_CLOSE)) {
        stop_replay();
        return;
    }
    ++poll_count;
    apply_changes();
}

void replay_idle()
{
    pace(WAIT_POLL_MS);
    replay_poll();
}

void replay_pass_poll()
{
    close_pass();
    replay_poll();
    if (mode == Mode::replay) {
        pass_open = true;
        pass_start = Clock::now();
        pass_start_cpu_ms = thread_cpu_ms();
    }
}

bool replay_char_ready() { return next_char < notes.chars.size() && notes.chars[next_char].poll <= poll_count; }

int replay_read_char() { return replay_char_ready() ? notes.chars[next_char++].code : 0; }

// Characters typed live meanwhile are not the game's: they go with the buffer.
void replay_clear_chars() { below->clear_chars(); }

const InputSource player = {snapshot_down,    replay_idle,        replay_char_ready,
                            replay_read_char, replay_clear_chars, replay_pass_poll};

// The flag of the time below is taken every pass all the same, so a tick that came during
// the replay never reaches the game after it.
bool replay_take_tick()
{
    const bool live = time_below->take_tick();
    if (next_tick < notes.ticks.size())
        return notes.ticks[next_tick++] != 0;
    stop_replay();
    return live;
}

void replay_pace(int ms)
{
    if (!fast)
        time_below->pace(ms);
}

const TimeSource player_time = {replay_take_tick, replay_pace};

void start(Mode m)
{
    below = input_source();
    time_below = time_source();
    mode = m;
    poll_count = 0;
    next_key = next_char = next_tick = 0;
    for (bool& down : snapshot)
        down = false;
}

}  // namespace

void begin_recording(uint32_t castle_sum)
{
    start(Mode::record);
    notes = Recording();
    notes.castle_sum = castle_sum;
    sample_below();
    set_input_source(&recorder);
    set_time_source(&recorder_time);
}

Recording end_recording()
{
    notes.polls = poll_count;
    if (mode == Mode::record) {
        set_input_source(below);
        set_time_source(time_below);
        mode = Mode::off;
    }
    return std::move(notes);
}

bool recording() { return mode == Mode::record; }

void begin_replay(const Recording& d, bool fast_pace, void (*ended)())
{
    start(Mode::replay);
    notes = d;
    fast = fast_pace;
    replay_ended = ended;
    clock_running = false;
    pass_open = false;
    figures = {};
    total_pass_ms = 0;
    pass_ms.clear();
    apply_changes();
    set_input_source(&player);
    set_time_source(&player_time);
}

void end_replay()
{
    if (mode == Mode::replay)
        stop_replay();
}

bool replaying() { return mode == Mode::replay; }

bool pace_dropped() { return mode == Mode::replay && fast; }

ReplayFigures replay_figures() { return figures; }

uint32_t recording_seed(uint32_t live_seed)
{
    if (mode == Mode::record)
        notes.seed = live_seed;
    return mode == Mode::replay ? notes.seed : live_seed;
}
