// start_recording_session and finish_recording_session over the recording device and its file.
#include "shell/recording_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/data_files.h"
#include "devices/ending.h"
#include "devices/kept_file.h"
#include "devices/recording.h"
#include "persist/high_score.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "shell/castle_choice.h"
#include "state/shown_text.h"

namespace {

const char* const PLAYER_FILES[] = {SAVED_GAME_FILE, HIGH_SCORE_FILE};
constexpr char REPLAY_FOLDER_PREFIX[] = "dravnor-replay-";

// The files of the run's recording or replay.
struct SessionFiles {
    bool recording = false;
    const char* record_path = nullptr;
    Replacement record;         // FILE.new-<pid>-XXXXXX, renamed over FILE at the end
    std::string replay_folder;  // the replay's private player folder
};

SessionFiles session_files;

bool refuse_recording(const char* path, const char* fault)
{
    std::fprintf(stderr, "dravnor: %s: recording refused: %s\n", shown_text(path).c_str(), fault);
    return false;
}

// Copies a regular file byte for byte (a missing one is no copy), when it is no larger than
// limit; never waits on a FIFO. Empty when copied or missing, else why it is not copied
// (the replay then has no such file).
std::string copy_file(const char* from, const std::string& to, size_t limit)
{
    const int in = open_regular_file(from);
    if (in < 0 && errno == EINVAL)
        return "it is not a regular file";
    if (in < 0)
        return errno == ENOENT ? "" : std::string("it cannot be read: ") + std::strerror(errno);
    struct stat st;
    if (fstat(in, &st) != 0) {
        close(in);
        return std::string("it cannot be read: ") + std::strerror(errno);
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        close(in);
        char why[120];
        std::snprintf(why, sizeof why, "%lld bytes, larger than any the game writes (%zu)",
                      static_cast<long long>(st.st_size), limit);
        return why;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    int fault = ok ? 0 : errno;
    char block[8192];
    size_t copied = 0;
    for (ssize_t n; ok && (n = read(in, block, sizeof block)) != 0;) {
        if (n < 0) {
            ok = errno == EINTR;
            fault = errno;
            continue;
        }
        // The file may grow while it is copied.
        copied += static_cast<size_t>(n);
        ok = copied <= limit && write(out, block, static_cast<size_t>(n)) == n;
        fault = copied > limit ? EFBIG : errno;
    }
    close(in);
    ok = (out < 0 || close(out) == 0) && ok;
    if (ok)
        return "";
    if (out >= 0)
        unlink(to.c_str());
    return std::string("it could not be copied: ") + std::strerror(fault);
}

// A fast replay's figures, printed as it ends (run out, or at the end of the game): a line of
// the passes and their mean and worst time, and a line of their median, upper percentiles and
// the most CPU a pass used.
void print_replay_figures()
{
    const ReplayFigures f = replay_figures();
    std::printf("replay: %d passes in %.2f s, a pass %.2f ms on average and %.2f ms at worst\n", f.passes, f.seconds,
                f.mean_ms, f.worst_ms);
    std::printf("replay: a pass %.3f ms median, %.3f ms at p99, %.3f ms at p99.9; CPU of a pass %.3f ms at most\n",
                f.median_ms, f.p99_ms, f.p999_ms, f.most_cpu_ms);
    std::fflush(stdout);
}

// Removes the private folder and everything the replay left in it.
void remove_replay_folder()
{
    if (session_files.replay_folder.empty())
        return;
    remove_flat_folder(session_files.replay_folder.c_str());
    forget_abrupt_removal(session_files.replay_folder);
    session_files.replay_folder.clear();
    set_player_folder("");
}

// Where the replay's folder is made: $TMPDIR when it names a folder by its full path, else /tmp.
std::string temporary_root()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// A private folder for the replay's saves and high score, seeded with the player's files
// (each no larger than the game writes it).
bool make_replay_folder()
{
    std::string folder = temporary_folder_pattern(temporary_root(), REPLAY_FOLDER_PREFIX);
    if (!mkdtemp(&folder[0])) {
        std::fprintf(stderr, "dravnor: %s: a private folder for the replay cannot be made: %s\n",
                     shown_text(folder).c_str(), std::strerror(errno));
        return false;
    }
    session_files.replay_folder = folder;
    remove_if_ended_abruptly(folder, true);
    std::atexit(remove_replay_folder);  // also when the game ends some other way
    const size_t mark = castle_keeps_own_files() ? CASTLE_MARK_BYTES : 0;
    const size_t limits[] = {largest_packed_file(SAVE_STREAM_BYTES + mark),
                             largest_packed_file(HIGH_SCORE_STREAM_BYTES)};
    for (int i = 0; i < 2; ++i) {
        if (i == 0 && !make_castle_kept_folder(folder))
            std::fprintf(stderr, "dravnor: %s: the castle's folder cannot be made for the replay\n", folder.c_str());
        const std::string why = copy_file(player_path(PLAYER_FILES[i]).c_str(),
                                          folder + "/" + castle_kept_name(PLAYER_FILES[i]), limits[i]);
        if (!why.empty())
            std::fprintf(stderr, "dravnor: %s: not copied for the replay, which goes on without it: %s\n",
                         PLAYER_FILES[i], why.c_str());
    }
    set_player_folder(folder);
    return true;
}

}  // namespace

bool start_recording_session(const Options& options)
{
    // Left by replays that were killed: nobody else will remove them.
    remove_abandoned_folders(temporary_root(), REPLAY_FOLDER_PREFIX);
    uint32_t castle_sum = 0;
    const bool castle_read = castle_sum_for_recording(castle_sum);
    if (options.replay) {
        if (!castle_read)
            return refuse_recording(options.replay, "dravnor.dat, the castle it must match, cannot be read");
        Recording rec;
        const std::string fault = read_recording_file(options.replay, castle_sum, rec);
        if (!fault.empty())
            return refuse_recording(options.replay, fault.c_str());
        if (!make_replay_folder())
            return false;
        begin_replay(rec, options.fast, options.fast ? print_replay_figures : nullptr);
    }
    if (options.record) {
        // A missing castle is left to the start-up, which stops the game naming it. The
        // recording goes to a temporary file beside FILE, so an old FILE outlives a failed
        // start or a kill; one a killed recording left is removed first.
        remove_stale_temporary_files(options.record);
        const std::string why = begin_replacement(options.record, session_files.record);
        if (!why.empty()) {
            std::fprintf(stderr, "dravnor: %s: cannot be written: %s\n", shown_text(options.record).c_str(),
                         shown_text(why).c_str());
            return false;
        }
        remove_if_ended_abruptly(session_files.record.fresh, false);
        session_files.recording = true;
        session_files.record_path = options.record;
        begin_recording(castle_sum);
    }
    return true;
}

bool finish_recording_session(bool played)
{
    end_replay();
    remove_replay_folder();
    if (!session_files.recording)
        return true;
    const Recording rec = end_recording();
    session_files.recording = false;
    forget_abrupt_removal(session_files.record.fresh);
    if (!played) {
        abandon_replacement(session_files.record);
        return true;
    }
    const bool written = finish_replacement(session_files.record, encode_recording(rec));
    if (!written)
        std::fprintf(stderr, "dravnor: %s: the recording could not be written\n",
                     shown_text(session_files.record_path).c_str());
    return written;
}

bool replay_keeps_nothing() { return !session_files.replay_folder.empty() && !replaying(); }

void reset_recording_session()
{
    finish_recording_session(false);
    session_files = SessionFiles();
}
