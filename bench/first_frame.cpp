// Starts a program and measures the time until a pixel of the X screen turns white (the
// game's first frame, or the answer to a key that `xdotool` sends), then stops the program
// if it still runs. Prints the milliseconds on stdout, and beside them the CPU time the
// program had used by then (all its threads, user and system; it is stopped within a
// millisecond of the pixel): unlike the wall time, it hardly grows with the machine's load.
// Usage: first_frame X Y PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool pixel_white(Display* d, Window root, int x, int y, unsigned long white)
{
    XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const bool is_white = (XGetPixel(image, 0, 0) & white) == white;
    XDestroyImage(image);
    return is_white;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: first_frame X Y PROGRAM [ARGS...]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    const Visual* v = DefaultVisual(d, DefaultScreen(d));
    const unsigned long white = v->red_mask | v->green_mask | v->blue_mask;
    if (pixel_white(d, root, x, y, white)) {
        std::fprintf(stderr, "first_frame: the pixel is white before the start\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    // A program that ends (a key sender) leaves the pixel watched for a while more.
    int status = 0;
    bool seen = false, ended = false;
    while (!(seen = pixel_white(d, root, x, y, white))) {
        if (!ended && waitpid(child, &status, WNOHANG) == child)
            ended = true;
        if (ended && std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    if (!ended) {
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
    } else {
        getrusage(RUSAGE_CHILDREN, &usage);
    }
    const auto tv_ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    const double cpu_ms = tv_ms(usage.ru_utime) + tv_ms(usage.ru_stime);
    XCloseDisplay(d);
    if (!seen) {
        std::fprintf(stderr, "first_frame: the pixel did not turn white\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", ms, cpu_ms);
    return 0;
}
