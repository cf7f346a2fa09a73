// The end signals, the lost display, and what an abrupt end still removes.
#include "devices/ending.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdlib>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/kept_file.h"

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// From the first end (a signal or the lost display) the game has this long to keep the score
// and the recording: a signal within it is only noted, one after it ends the run at once.
constexpr int64_t KEEP_BOUND_MS = 3000;
static_assert(std::atomic<int64_t>::is_always_lock_free, "read and changed by the signal handler");
constexpr int DISPLAY_LOST_STATUS = 1;
// A lost display found by another thread is kept by the main thread, which sees the loss at
// its next poll. A main thread that has not seen it this long after is held for good: the
// library's lock, or Xlib's, is held by the thread that found the loss, which never returns.
// That thread then keeps the score and the recording itself.
constexpr int64_t HAND_OVER_MS = 1000;
// Who keeps: nobody yet, the main thread (it saw the end), or the thread that found the loss.
enum : int { KEEPER_NONE, KEEPER_MAIN, KEEPER_OTHER };

// The abrupt end's list: filled by the main thread, read by a handler.
struct Leftover {
    char path[PATH_MAX];
    bool folder;
    volatile sig_atomic_t used;
};

// What ends the run, as the handlers and the threads note it. The signal handler touches only
// first_signal, lost and the leftovers, each safe there.
struct EndWatch {
    volatile sig_atomic_t first_signal = 0;
    std::atomic<bool> lost{false};
    std::atomic<bool> kept{false};
    std::atomic<bool> keeping{false};
    std::atomic<int> keeper{KEEPER_NONE};  // which thread keeps what is left to keep
    std::atomic<int64_t> end_began_ms{0};  // when the first end came (0: none yet)
    pthread_t main_thread = {};
    bool main_thread_known = false;
    bool ignored_from_start[sizeof END_SIGNALS / sizeof END_SIGNALS[0]] = {};  // as nohup leaves HUP
    void (*keep_on_loss)() = nullptr;
    Leftover leftovers[4] = {};
};

EndWatch end_watch;

// Milliseconds of the monotonic clock (never 0): safe in a signal handler.
int64_t clock_ms()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000 + 1;
}

// The time the first end came, noted now if this is the first.
int64_t note_end_began()
{
    int64_t began = 0;
    const int64_t now = clock_ms();
    return end_watch.end_began_ms.compare_exchange_strong(began, now) ? now : began;
}

bool past_keep_bound() { return clock_ms() - note_end_began() >= KEEP_BOUND_MS; }

// A signal ends the run at once only when nothing is left to keep, or the keeping has had its
// time: whatever order a logout's TERM and the lost display come in, the score is kept first.
void on_end_signal(int signal)
{
    const bool again = end_watch.first_signal != 0 || end_watch.lost;
    if (end_watch.first_signal == 0)
        end_watch.first_signal = signal;
    if (again && (end_watch.kept || past_keep_bound())) {
        remove_abrupt_leftovers();
        _exit(128 + signal);
    }
    note_end_began();
}

void sleep_ms(int ms)
{
    timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

bool on_main_thread() { return end_watch.main_thread_known && pthread_equal(pthread_self(), end_watch.main_thread); }

// The keeping claimed for this thread (as the main thread or another); false when another
// thread has it.
bool claim_keeping(int who)
{
    int none = KEEPER_NONE;
    return end_watch.keeper.compare_exchange_strong(none, who) || none == who;
}

// What is left to keep, kept here, once.
void keep_here()
{
    if (!end_watch.kept && end_watch.keep_on_loss && !end_watch.keeping.exchange(true)) {
        end_watch.keep_on_loss();
        end_watch.kept = true;
    }
}

// Xlib calls this when the connection to the X server breaks, and ends the program if it
// returns. The library is never called again: its lock may be held by the thread here.
int on_display_lost(void*)
{
    note_end_began();
    end_watch.lost = true;
    if (on_main_thread() && claim_keeping(KEEPER_MAIN))
        keep_here();
    // Another thread: the main thread sees the loss at its next poll and keeps what it can; one
    // that has not seen it in HAND_OVER_MS is held, and the keeping is done here. A main thread
    // that keeps has until the keeping's bound.
    const int64_t found = clock_ms();
    while (!end_watch.kept) {
        if (end_watch.keeper == KEEPER_NONE && clock_ms() - found >= HAND_OVER_MS && claim_keeping(KEEPER_OTHER)) {
            keep_here();
            break;
        }
        if (end_watch.keeper == KEEPER_MAIN && past_keep_bound())
            break;
        sleep_ms(10);
    }
    tell_display_lost();
    remove_abrupt_leftovers();
    _exit(DISPLAY_LOST_STATUS);
}

// Through the library's own Xlib, when the library has one (not in headless tools);
// nullptr gives Xlib's own handler back.
void set_display_loss_handler(int (*handler)(void*))
{
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (void* set = dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))
        reinterpret_cast<SetHandler>(set)(handler);
}

}  // namespace

void claim_end_signals()
{
    constexpr int COUNT = sizeof END_SIGNALS / sizeof END_SIGNALS[0];
    if (!end_watch.main_thread_known) {
        end_watch.main_thread = pthread_self();
        end_watch.main_thread_known = true;
        // A signal ignored by whoever started the game (nohup, a shell's background job)
        // stays ignored.
        for (int i = 0; i < COUNT; ++i) {
            struct sigaction was;
            end_watch.ignored_from_start[i] =
                sigaction(END_SIGNALS[i], nullptr, &was) == 0 && was.sa_handler == SIG_IGN;
        }
    }
    struct sigaction noted = {};
    noted.sa_handler = on_end_signal;
    sigemptyset(&noted.sa_mask);
    for (int s : END_SIGNALS)
        sigaddset(&noted.sa_mask, s);
    noted.sa_flags = SA_RESTART;
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    for (int i = 0; i < COUNT; ++i)
        sigaction(END_SIGNALS[i], end_watch.ignored_from_start[i] ? &ignored : &noted, nullptr);
    ignore_write_signals();
    // The main thread takes them; threads started later inherit that.
    sigset_t ends;
    sigemptyset(&ends);
    for (int s : END_SIGNALS)
        sigaddset(&ends, s);
    pthread_sigmask(SIG_UNBLOCK, &ends, nullptr);
}

int end_signal() { return end_watch.first_signal; }

bool end_requested()
{
    const bool ending = end_watch.first_signal != 0 || end_watch.lost;
    if (ending)
        begin_keeping();
    return ending;
}

void begin_keeping()
{
    // The thread that found the display lost keeps it already: it ends the run.
    if (on_main_thread() && !claim_keeping(KEEPER_MAIN))
        for (;;)
            sleep_ms(1000);
}

void watch_display_connection(void (*keep)())
{
    end_watch.keep_on_loss = keep;
    set_display_loss_handler(on_display_lost);
}

bool display_lost() { return end_watch.lost; }

void tell_display_lost()
{
    static std::atomic<bool> told{false};
    if (told.exchange(true))
        return;
    static const char said[] = "dravnor: the X display was lost\n";
    if (write(STDERR_FILENO, said, sizeof said - 1) < 0) {
        // Nobody is left to tell.
    }
}

void run_kept()
{
    end_watch.keeping = true;
    end_watch.kept = true;
}

void remove_if_ended_abruptly(const std::string& path, bool folder)
{
    for (Leftover& l : end_watch.leftovers)
        if (!l.used && path.size() < sizeof l.path) {
            std::snprintf(l.path, sizeof l.path, "%s", path.c_str());
            l.folder = folder;
            l.used = 1;
            return;
        }
}

void forget_abrupt_removal(const std::string& path)
{
    for (Leftover& l : end_watch.leftovers)
        if (l.used && path == l.path)
            l.used = 0;
}

void remove_abrupt_leftovers()
{
    for (Leftover& l : end_watch.leftovers) {
        if (!l.used)
            continue;
        if (l.folder)
            remove_flat_folder(l.path);
        else
            unlink(l.path);
    }
}

void reset_ending()
{
    if (end_watch.main_thread_known)
        for (size_t i = 0; i < sizeof END_SIGNALS / sizeof END_SIGNALS[0]; ++i)
            std::signal(END_SIGNALS[i], end_watch.ignored_from_start[i] ? SIG_IGN : SIG_DFL);
    set_display_loss_handler(nullptr);
    // Field by field: the atomics cannot be assigned whole.
    end_watch.first_signal = 0;
    end_watch.lost = false;
    end_watch.kept = false;
    end_watch.keeping = false;
    end_watch.keeper = KEEPER_NONE;
    end_watch.end_began_ms = 0;
    end_watch.main_thread = {};
    end_watch.main_thread_known = false;
    for (bool& ignored : end_watch.ignored_from_start)
        ignored = false;
    end_watch.keep_on_loss = nullptr;
    for (Leftover& l : end_watch.leftovers)
        l.used = 0;
}

bool remove_flat_folder(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    // A few rounds: entries removed while the folder is read may hide others from that read.
    for (int round = 0; round < 4; ++round) {
        alignas(dirent64) char block[4096];
        lseek(fd, 0, SEEK_SET);
        bool removed = false;
        for (ssize_t n; (n = getdents64(fd, block, sizeof block)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const dirent64* e = reinterpret_cast<const dirent64*>(block + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && e->d_type != DT_DIR)
                    removed = unlinkat(fd, name, 0) == 0 || removed;
            }
        if (!removed)
            break;
    }
    close(fd);
    return rmdir(folder) == 0 || errno == ENOENT;
}

std::string temporary_folder_pattern(const std::string& parent, const char* prefix)
{
    return parent + "/" + prefix + std::to_string(getpid()) + "-XXXXXX";
}

int remove_abandoned_folders(const std::string& parent, const char* prefix)
{
    DIR* dir = opendir(parent.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        if (!left_by_gone_writer(e->d_name, prefix))
            continue;
        const std::string folder = parent + "/" + e->d_name;
        struct stat st;
        if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid())
            removed += remove_flat_folder(folder.c_str());
    }
    closedir(dir);
    return removed;
}
