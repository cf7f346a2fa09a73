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

// A replay's timing, from its first poll.
struct ReplayTiming {
    bool clock_running = false;
    bool pass_open = false;
    Clock::time_point first_poll;
    Clock::time_point pass_start;
    double pass_start_cpu_ms = 0;
    ReplayFigures figures = {};
    double total_pass_ms = 0;
    std::vector<double> pass_ms;
};

// What is being recorded or replayed, and where the polls have got to.
struct RecordingTape {
    Mode mode = Mode::off;
    const InputSource* below = nullptr;      // the source the recording samples, or that a replay hands back to
    const TimeSource* time_below = nullptr;  // the same for the time
    bool snapshot[KEY_MAX] = {};
    int32_t poll_count = 0;
    Recording notes;  // being noted, or being replayed
    size_t next_key = 0;
    size_t next_char = 0;
    size_t next_tick = 0;
    bool fast = false;
    void (*replay_ended)() = nullptr;
    ReplayTiming timing;
};

RecordingTape tape;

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

bool snapshot_down(int scancode) { return scancode > 0 && scancode < KEY_MAX && tape.snapshot[scancode]; }

// Recording.

void sample_below()
{
    for (int k = 1; k < KEY_MAX; ++k) {
        const bool down = tape.below->key_down(k);
        if (down != tape.snapshot[k]) {
            tape.snapshot[k] = down;
            tape.notes.keys.push_back({tape.poll_count, static_cast<uint8_t>(k), static_cast<uint8_t>(down)});
        }
    }
}

void note_poll()
{
    ++tape.poll_count;
    sample_below();
}

// The source below takes its own sample at the same poll (a pass poll, or the end of a wait).
void record_pass_poll()
{
    if (tape.below->pass_poll)
        tape.below->pass_poll();
    note_poll();
}

void record_idle()
{
    tape.below->idle();
    note_poll();
}

bool record_char_ready() { return tape.below->char_ready(); }

int record_read_char()
{
    const int c = tape.below->read_char();
    tape.notes.chars.push_back({tape.poll_count, static_cast<uint8_t>(c)});
    return c;
}

void record_clear_chars() { tape.below->clear_chars(); }

const InputSource recorder = {snapshot_down,    record_idle,        record_char_ready,
                              record_read_char, record_clear_chars, record_pass_poll};

bool record_take_tick()
{
    const bool live = tape.time_below->take_tick();
    tape.notes.ticks.push_back(live);
    return live;
}

void record_pace(int ms) { tape.time_below->pace(ms); }

const TimeSource recorder_time = {record_take_tick, record_pace};

// Replay.

void close_pass()
{
    if (!tape.timing.pass_open)
        return;
    const double ms = ms_since(tape.timing.pass_start);
    ++tape.timing.figures.passes;
    tape.timing.total_pass_ms += ms;
    if (ms > tape.timing.figures.worst_ms)
        tape.timing.figures.worst_ms = ms;
    tape.timing.figures.most_cpu_ms =
        std::max(tape.timing.figures.most_cpu_ms, thread_cpu_ms() - tape.timing.pass_start_cpu_ms);
    tape.timing.pass_ms.push_back(ms);
    tape.timing.pass_open = false;
}

void stop_replay()
{
    close_pass();
    tape.timing.figures.seconds = tape.timing.clock_running ? ms_since(tape.timing.first_poll) / 1000.0 : 0.0;
    tape.timing.figures.mean_ms =
        tape.timing.figures.passes ? tape.timing.total_pass_ms / tape.timing.figures.passes : 0.0;
    std::sort(tape.timing.pass_ms.begin(), tape.timing.pass_ms.end());
    tape.timing.figures.median_ms = percentile(tape.timing.pass_ms, 0.5);
    tape.timing.figures.p99_ms = percentile(tape.timing.pass_ms, 0.99);
    tape.timing.figures.p999_ms = percentile(tape.timing.pass_ms, 0.999);
    set_input_source(tape.below);
    set_time_source(tape.time_below);
    tape.mode = Mode::off;
    tape.fast = false;
    if (void (*ended)() = tape.replay_ended) {
        tape.replay_ended = nullptr;
        ended();
    }
}

void apply_changes()
{
    while (tape.next_key < tape.notes.keys.size() && tape.notes.keys[tape.next_key].poll <= tape.poll_count) {
        const KeyChange& k = tape.notes.keys[tape.next_key++];
        tape.snapshot[k.key] = k.down != 0;
    }
}

// The next poll; beyond the last one recorded the replay has run out.
void replay_poll()
{
    if (!tape.timing.clock_running) {
        tape.timing.first_poll = Clock::now();
        tape.timing.clock_running = true;
    }
    // Compared before counting, so a count up to INT32_MAX never overflows. The live keyboard
    // is sampled too, only for the window's close button: pressed during a replay, it ends the
    // replay and reaches the game at once.
    if (tape.below->pass_poll)
        tape.below->pass_poll();
    if (tape.poll_count >= tape.notes.polls || tape.below->key_down(KEY_WINDOW_CLOSE)) {
        stop_replay();
        return;
    }
    ++tape.poll_count;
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
    if (tape.mode == Mode::replay) {
        tape.timing.pass_open = true;
        tape.timing.pass_start = Clock::now();
        tape.timing.pass_start_cpu_ms = thread_cpu_ms();
    }
}

bool replay_char_ready()
{
    return tape.next_char < tape.notes.chars.size() && tape.notes.chars[tape.next_char].poll <= tape.poll_count;
}

int replay_read_char() { return replay_char_ready() ? tape.notes.chars[tape.next_char++].code : 0; }

// Characters typed live meanwhile are not the game's: they go with the buffer.
void replay_clear_chars() { tape.below->clear_chars(); }

const InputSource player = {snapshot_down,    replay_idle,        replay_char_ready,
                            replay_read_char, replay_clear_chars, replay_pass_poll};

// The flag of the time below is taken every pass all the same, so a tick that came during
// the replay never reaches the game after it.
bool replay_take_tick()
{
    const bool live = tape.time_below->take_tick();
    if (tape.next_tick < tape.notes.ticks.size())
        return tape.notes.ticks[tape.next_tick++] != 0;
    stop_replay();
    return live;
}

void replay_pace(int ms)
{
    if (!tape.fast)
        tape.time_below->pace(ms);
}

const TimeSource player_time = {replay_take_tick, replay_pace};

void start(Mode m)
{
    tape.below = input_source();
    tape.time_below = time_source();
    tape.mode = m;
    tape.poll_count = 0;
    tape.next_key = tape.next_char = tape.next_tick = 0;
    for (bool& down : tape.snapshot)
        down = false;
}

}  // namespace

void begin_recording(uint32_t castle_sum)
{
    start(Mode::record);
    tape.notes = Recording();
    tape.notes.castle_sum = castle_sum;
    sample_below();
    set_input_source(&recorder);
    set_time_source(&recorder_time);
}

Recording end_recording()
{
    tape.notes.polls = tape.poll_count;
    if (tape.mode == Mode::record) {
        set_input_source(tape.below);
        set_time_source(tape.time_below);
        tape.mode = Mode::off;
    }
    return std::move(tape.notes);
}

bool recording() { return tape.mode == Mode::record; }

void begin_replay(const Recording& d, bool fast_pace, void (*ended)())
{
    start(Mode::replay);
    tape.notes = d;
    tape.fast = fast_pace;
    tape.replay_ended = ended;
    tape.timing = ReplayTiming();
    apply_changes();
    set_input_source(&player);
    set_time_source(&player_time);
}

void end_replay()
{
    if (tape.mode == Mode::replay)
        stop_replay();
}

bool replaying() { return tape.mode == Mode::replay; }

bool pace_dropped() { return tape.mode == Mode::replay && tape.fast; }

ReplayFigures replay_figures() { return tape.timing.figures; }

uint32_t recording_seed(uint32_t live_seed)
{
    if (tape.mode == Mode::record)
        tape.notes.seed = live_seed;
    return tape.mode == Mode::replay ? tape.notes.seed : live_seed;
}

void reset_recording()
{
    end_replay();
    if (recording())
        end_recording();
    tape = RecordingTape();
}
