// Takes the display away from a starting program at fixed points and requires it to say so in
// one line and end with status 1. The program talks to the real X server through a proxy on a
// display of its own, which cuts every connection at the chosen point:
//   connected    just after the server's answer to the connection setup
//   first-frame  when the program first maps a window, before the server sees the request
//   request N    before the server sees the program's Nth request, for N spread evenly over the
//                requests of a start up to its first frame (the number of points is the second
//                argument, 100 when it is not given)
//   DisplayLost_test <Project31> [points]        (DISPLAY: a running X server)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "patience.h"

namespace {

enum class Kind { Connected, FirstFrame, Request };
struct Point {
    Kind kind;
    size_t request = 0;  // for Kind::Request: the program's requests forwarded before the cut
};

// A socket address of an X display's local socket, abstract or in the file system.
sockaddr_un DisplayAddress(int display, bool abstract) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    return address;
}

socklen_t Length(const sockaddr_un& address) {
    const bool abstract = address.sun_path[0] == '\0';
    return socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                     std::strlen(address.sun_path + (abstract ? 1 : 0)));
}

int ConnectToServer(int display) {
    for (bool abstract : {false, true}) {
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = DisplayAddress(display, abstract);
        if (connect(s, reinterpret_cast<const sockaddr*>(&address), Length(address)) == 0) return s;
        close(s);
    }
    return -1;
}

// Listens as a display of its own (an abstract socket, so nothing is left behind): one that no
// X server holds, by its lock file or its socket in the file system.
int ListenAsDisplay(int& display) {
    for (display = 500; display < 600; ++display) {
        const std::string number = std::to_string(display);
        if (access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0 ||
            access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0)
            continue;
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = DisplayAddress(display, true);
        if (bind(s, reinterpret_cast<const sockaddr*>(&address), Length(address)) == 0 &&
            listen(s, 8) == 0)
            return s;
        close(s);
    }
    return -1;
}

unsigned Number16(const std::string& bytes, size_t at, bool little) {
    const auto b = [&](size_t i) { return unsigned(static_cast<unsigned char>(bytes[i])); };
    return little ? b(at) | b(at + 1) << 8 : b(at) << 8 | b(at + 1);
}

// One program connection and its connection to the server, with what is known of each stream.
struct Pair {
    int client, server;
    std::string fromClient;  // not yet forwarded: an incomplete setup or request
    bool setupSent = false, little = true;
    std::string replyHead;  // the first 8 bytes of the server's setup answer
    size_t replied = 0;     // bytes of the server's answers so far
    bool setupAnswered = false;
};

bool SendAll(int fd, const char* data, size_t size) {
    while (size) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Forwards the complete setup and requests from the client; true when `point` is reached.
// `forwarded` counts the requests of all the program's connections.
bool ForwardRequests(Pair& p, Point point, size_t& forwarded) {
    for (;;) {
        const std::string& b = p.fromClient;
        if (!p.setupSent) {
            if (b.size() < 12) return false;
            p.little = b[0] == 'l';
            const size_t name = Number16(b, 6, p.little), data = Number16(b, 8, p.little);
            const size_t size = 12 + (name + 3) / 4 * 4 + (data + 3) / 4 * 4;
            if (b.size() < size) return false;
            SendAll(p.server, b.data(), size);
            p.fromClient.erase(0, size);
            p.setupSent = true;
            continue;
        }
        if (b.size() < 4) return false;
        size_t size = 4 * size_t(Number16(b, 2, p.little));
        if (size == 0) {  // BIG-REQUESTS: the length follows in 32 bits
            if (b.size() < 8) return false;
            size = 4 * (size_t(Number16(b, p.little ? 4 : 6, p.little)) |
                        size_t(Number16(b, p.little ? 6 : 4, p.little)) << 16);
        }
        constexpr unsigned char kMapWindow = 8;
        if (point.kind == Kind::FirstFrame && static_cast<unsigned char>(b[0]) == kMapWindow)
            return true;
        if (point.kind == Kind::Request && forwarded == point.request) return true;
        if (b.size() < size) return false;
        SendAll(p.server, b.data(), size);
        p.fromClient.erase(0, size);
        ++forwarded;
    }
}

// Forwards the server's bytes; true when `point` is reached.
bool ForwardReplies(Pair& p, const char* data, size_t size, Point point) {
    SendAll(p.client, data, size);
    if (point.kind != Kind::Connected || p.setupAnswered) return false;
    // The setup answer: 8 bytes, then as many 4-byte units as its bytes 6 and 7 say.
    std::string& head = p.replyHead;
    head.append(data, std::min(size, 8 - head.size()));
    p.replied += size;
    p.setupAnswered = head.size() == 8 && p.replied >= 8 + 4 * size_t(Number16(head, 6, p.little));
    return p.setupAnswered;
}

struct Outcome {
    bool exited = false;
    int status = -1;
    std::string errors;
    size_t forwarded = 0;  // the program's requests the server saw
    bool reached = false;  // whether the display was cut at the point
};

Outcome Run(const char* program, int realDisplay, Point point) {
    int display = 0;
    const int listener = ListenAsDisplay(display);
    int errors[2];
    if (listener < 0 || pipe2(errors, O_CLOEXEC) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // The program ends with the test, however the test ends (a timeout's kill, say).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() == 1) _exit(127);
        dup2(errors[1], 2);
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errors[1]);

    Outcome outcome;
    std::vector<Pair> pairs;
    bool cut = false;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (bool open = true; open && std::chrono::steady_clock::now() < deadline;) {
        std::vector<pollfd> polled = {{errors[0], POLLIN, 0}};
        if (!cut) polled.push_back({listener, POLLIN, 0});
        for (const Pair& p : pairs) {
            polled.push_back({p.client, POLLIN, 0});
            polled.push_back({p.server, POLLIN, 0});
        }
        if (poll(polled.data(), polled.size(), 100) <= 0) continue;
        char buffer[65536];
        if (polled[0].revents) {
            const ssize_t n = read(errors[0], buffer, sizeof buffer);
            if (n <= 0)
                open = false;
            else
                outcome.errors.append(buffer, size_t(n));
        }
        if (!cut && polled[1].revents) {
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ConnectToServer(realDisplay);
            if (client >= 0 && server >= 0)
                pairs.push_back(Pair{client, server, {}, false, true, {}, 0, false});
        }
        bool reached = false;
        for (size_t k = 0, at = cut ? 1 : 2; k < pairs.size(); ++k, at += 2) {
            Pair& p = pairs[k];
            if (polled[at].revents) {
                const ssize_t n = recv(p.client, buffer, sizeof buffer, 0);
                if (n > 0) p.fromClient.append(buffer, size_t(n));
                reached = ForwardRequests(p, point, outcome.forwarded) || reached;
            }
            if (polled[at + 1].revents) {
                const ssize_t n = recv(p.server, buffer, sizeof buffer, 0);
                if (n > 0) reached = ForwardReplies(p, buffer, size_t(n), point) || reached;
            }
        }
        if (reached && !cut) {
            // The display goes away: it stops listening, then every connection ends.
            close(listener);
            for (const Pair& p : pairs) {
                close(p.client);
                close(p.server);
            }
            pairs.clear();
            cut = true;
        }
    }
    if (!cut) close(listener);
    int status = 0;
    // Having lost its display, the program ends by itself: it is given minutes to.
    const auto ending = std::chrono::steady_clock::now() + kPatience;
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < ending)
        usleep(100000);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        outcome.errors += "(killed: it did not end)\n";
    }
    close(errors[0]);
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    outcome.reached = cut;
    if (!cut) outcome.errors += "(the point was never reached)\n";
    return outcome;
}

// Before the first frame, the one line of Halvex; from then on, Qt's own line is as good.
bool Check(const std::string& name, const Outcome& o, bool shown = false) {
    const size_t lines = size_t(std::count(o.errors.begin(), o.errors.end(), '\n'));
    const bool good = o.exited && o.status == 1 && lines == 1 &&
                      (o.errors.find("Halvex: no display could be opened") == 0 ||
                       (shown && o.errors.find("connection broke") != std::string::npos));
    std::printf("%s: %s (status %d, %zu lines)\n%s", name.c_str(), good ? "fine" : "WRONG",
                o.status, lines, o.errors.c_str());
    std::fflush(stdout);
    return good;
}

}  // namespace

int main(int argc, char** argv) {
    const char* real = std::getenv("DISPLAY");
    if (argc < 2 || argc > 3 || !real || real[0] != ':') {
        std::fprintf(stderr, "usage: DISPLAY=:N DisplayLost_test <program> [points]\n");
        return 2;
    }
    const int realDisplay = std::atoi(real + 1);
    const size_t points = argc == 3 ? size_t(std::atoi(argv[2])) : 100;
    int failures = 0;
    failures += !Check("connected", Run(argv[1], realDisplay, {Kind::Connected}));
    const Outcome firstFrame = Run(argv[1], realDisplay, {Kind::FirstFrame});
    failures += !Check("first-frame", firstFrame);
    for (size_t k = 1; k <= points; ++k) {
        const size_t request = firstFrame.forwarded * k / (points + 1);
        failures += !Check("request " + std::to_string(request),
                           Run(argv[1], realDisplay, {Kind::Request, request}));
    }
    // Just after the first frame, while the window icon is set: a start sends a few more
    // requests, how many varies, and then waits for the user; a point it never reaches is no
    // fault there.
    constexpr size_t kAfterFirstFrame = 4;
    for (size_t k = 1; k <= kAfterFirstFrame; ++k) {
        const size_t request = firstFrame.forwarded + k;
        const Outcome o = Run(argv[1], realDisplay, {Kind::Request, request});
        if (!o.reached) {
            std::printf("request %zu: not reached\n", request);
            continue;
        }
        failures += !Check("request " + std::to_string(request), o, true);
    }
    std::printf("%d of %zu starts went wrong\n", failures, points + 2 + kAfterFirstFrame);
    return failures ? 1 : 0;
}
