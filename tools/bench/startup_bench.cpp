// Start-up benchmark: the time from starting a program to its window's first painted frame,
// and its peak resident memory, for a program and its yardsticks in interleaved runs on the
// current X display (a bare server with a black root and no window manager, so that an
// unpainted window is black). The first yardstick carries the targets.
//
//   startup_bench <runs> <program> <yardstick program>...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Measure starts both fields at -1. Both stay negative when no window appears, and milliseconds
// alone does when the window is never seen painted; main treats a negative field as a failed run.
struct Sample {
    double milliseconds;
    long peakKiB;
};

// The process must still be running: once it has exited, its status holds no VmHWM line or is gone
// altogether, and the result is -1.
long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Skips the six characters of the label; atol then passes over blanks and stops at the
        // unit, so "VmHWM:   20480 kB" gives 20480.
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// XNextEvent alone could block for ever, so it is called only once XPending reports an event. An
// event already queued is returned even after the deadline.
bool WaitEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (!XPending(display)) {
        if (Clock::now() > deadline) return false;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        // Sleeps for at most 1 ms, so the deadline is checked again soon even when the server
        // sends nothing.
        timeval tv{0, 1000};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tv);
    }
    XNextEvent(display, &event);
    return true;
}

Sample Measure(Display* display, const char* program) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Throws away queued events, so that a late MapNotify from the previous program is not taken
    // for this one's window.
    XSync(display, True);
    // Read before the fork, so that the cost of fork and exec counts as start-up time.
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(20);
    Sample sample{-1, -1};
    XEvent event;
    Window window = 0;
    while (!window && WaitEvent(display, event, deadline)) {
        // The first ordinary top-level window wins; override-redirect ones, such as menus and
        // tooltips, are passed over.
        if (event.type == MapNotify && !event.xmap.override_redirect) window = event.xmap.window;
    }
    if (window) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        while (Clock::now() < deadline) {
            XImage* pixel = XGetImage(display, window, attributes.width / 2, attributes.height / 2,
                                      1, 1, AllPlanes, ZPixmap);
            const unsigned long value = pixel ? XGetPixel(pixel, 0, 0) : 0;
            if (pixel) XDestroyImage(pixel);
            // The window's middle pixel must be painted in a colour other than black, since zero
            // means not painted yet.
            if (value != 0) {
                sample.milliseconds =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
            usleep(500);
        }
        usleep(300000);  // let start-up finish before reading the peak
        // Has to come before the kill below, while the process still has its memory figures.
        sample.peakKiB = PeakResidentKiB(pid);
    }
    kill(pid, SIGTERM);
    // Waits until the program is gone, so that two measured programs never run at once.
    waitpid(pid, nullptr, 0);
    XSelectInput(display, root, NoEventMask);
    return sample;
}

std::string Basename(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    return path.substr(path.find_last_of('/') + 1);
}

// Sorts its own copy and needs at least one value. An even count averages the middle two: {4, 1,
// 3, 2} gives 2.5.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench <runs> <program> <yardstick program>...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_bench: no X display\n");
        return 1;
    }
    std::vector<std::vector<double>> time(programs), memory(programs);
    // These results are dropped; they bring the programs' files into the disk cache, so that the
    // first recorded run is not a cold one.
    for (int which = 0; which < programs; ++which) Measure(display, argv[2 + which]);  // warm up
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < programs; ++which) {
            const Sample s = Measure(display, argv[2 + which]);
            if (s.milliseconds < 0 || s.peakKiB < 0) {
                std::fprintf(stderr, "startup_bench: %s showed no window\n", argv[2 + which]);
                return 1;
            }
            time[which].push_back(s.milliseconds);
            memory[which].push_back(double(s.peakKiB) / 1024);
        }
    }
    std::printf("Start-up, medians of %d interleaved runs:\n", runs);
    const double t0 = Median(time[0]), m0 = Median(memory[0]);
    std::printf("  %-16s first frame %6.1f ms  peak memory %5.1f MiB\n", Basename(argv[2]).c_str(),
                t0, m0);
    for (int which = 1; which < programs; ++which) {
        const double t = Median(time[which]), m = Median(memory[which]);
        // The ratios divide the program by the yardstick: 110 ms against 100 ms prints 1.10, so
        // lower is better for the program.
        std::printf("  %-16s first frame %6.1f ms  peak memory %5.1f MiB  ratios %.2f and %.2f%s\n",
                    Basename(argv[2 + which]).c_str(), t, m, t0 / t, m0 / m,
                    which == 1 ? "  (targets <= 1.10 and <= 1.12)" : "");
    }
    XCloseDisplay(display);
    return 0;
}
