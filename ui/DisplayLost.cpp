// Qt would abort after several lines about its plugins when no display can be opened; when the
// display goes away during the start it ends with a line about a broken connection, or with
// "Reinstalling the application may fix this problem" after a keyboard failure, or it crashes
// inside its X11 plugin on a reply that never came; Xlib ends with a line about an I/O error.
// Until the first frame each of these asks whether the display still answers, and when it does
// not, the program says so in one line and ends with status 1.
#include "DisplayLost.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <QList>
#include <QString>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "texts.h"

#include <X11/Xlib.h>  // last: its macros (None, Bool, ...) would clash with Qt's names

namespace {

[[noreturn]] void SayNoDisplay() {
    // Also called from a signal handler: write() only.
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, halvex::texts::kNoDisplay, sizeof halvex::texts::kNoDisplay - 1);
    std::_Exit(1);
}

// Where the session's displays listen, worked out before Qt starts, so that a signal handler
// can try them with socket(), connect() and poll() alone.
struct Address {
    sockaddr_storage address;
    socklen_t length;
};
std::array<Address, 6> addresses;
size_t addressCount = 0;
bool watched = false;  // a platform that needs a display (X11 or Wayland)

void AddAddress(const void* address, size_t length) {
    if (addressCount == addresses.size() || length > sizeof(sockaddr_storage)) return;
    Address& a = addresses[addressCount++];
    std::memcpy(&a.address, address, length);
    a.length = socklen_t(length);
}

void AddLocalSocket(const std::string& path, bool abstract) {
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    if (path.size() + at >= sizeof a.sun_path) return;
    std::memcpy(a.sun_path + at, path.data(), path.size());
    AddAddress(&a, offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
}

// DISPLAY is [host]:number[.screen]; a local display listens on a socket named after its
// number, in the file system and in the abstract name space, a remote one on TCP port
// 6000 + number.
void AddX11Display(const char* display) {
    const std::string name = display;
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return;
    const std::string host = name.substr(0, colon);
    const int number = std::atoi(name.c_str() + colon + 1);
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        AddLocalSocket(path, false);
        AddLocalSocket(path, true);
        return;
    }
    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0)
        return;
    for (const addrinfo* a = found; a; a = a->ai_next) AddAddress(a->ai_addr, a->ai_addrlen);
    freeaddrinfo(found);
}

// WAYLAND_DISPLAY is a socket's path, or its name in XDG_RUNTIME_DIR.
void AddWaylandDisplay(const char* display) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (display[0] == '/')
        AddLocalSocket(display, false);
    else if (runtime)
        AddLocalSocket(std::string(runtime) + "/" + display, false);
}

// True when one of the session's displays accepts a connection within a second.
bool AcceptsConnection() {
    for (size_t k = 0; k < addressCount; ++k) {
        const Address& a = addresses[k];
        const int s = socket(a.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s < 0) continue;
        bool answers = connect(s, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0;
        if (!answers && errno == EINPROGRESS) {
            pollfd p = {s, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            answers = poll(&p, 1, 1000) == 1 &&
                      getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        close(s);
        if (answers) return true;
    }
    return false;
}

// True when a display accepts connections, and still does 100 ms later: a server being killed
// may close its connections before its listening socket, and accept one more in between.
bool DisplayAnswers() {
    if (!AcceptsConnection()) return false;
    const timespec pause = {0, 100'000'000};
    nanosleep(&pause, nullptr);
    return AcceptsConnection();
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;
bool noDisplay = false;

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt ends the program right after this message (X11 and Wayland alike).
    if (text.contains(QLatin1String("connection broke"))) SayNoDisplay();
    if (type != QtFatalMsg) {
        if (text.contains(QLatin1String("connect to display")) ||
            text.contains(QLatin1String("wl_display")))
            noDisplay = true;
        heldMessages.append({type, context.category, text});
        return;
    }
    if (noDisplay || (watched && !DisplayAnswers())) SayNoDisplay();
    std::fprintf(stderr, "Halvex: %s\n", qPrintable(QString(text).simplified()));
    std::_Exit(1);
}

int XlibLostTheDisplay(Display*) {
    SayNoDisplay();
}
XIOErrorHandler xlibIoErrorHandler = nullptr;

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
std::array<struct sigaction, kCrashSignals.size()> earlierHandlers;

// A crash before the first frame: the one line when the display has gone away, otherwise the
// crash as it would have been (SA_RESETHAND has put back the default action).
void CrashedDuringStart(int signal) {
    if (!DisplayAnswers()) SayNoDisplay();
    raise(signal);
}

}  // namespace

void WatchForLostDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    watched = !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0 ||
              std::strncmp(platform, "wayland", 7) == 0;
    if (const char* display = std::getenv("DISPLAY")) AddX11Display(display);
    if (const char* display = std::getenv("WAYLAND_DISPLAY")) AddWaylandDisplay(display);
    qInstallMessageHandler(HoldStartUpMessage);
    xlibIoErrorHandler = XSetIOErrorHandler(XlibLostTheDisplay);
    if (!watched) return;
    struct sigaction crashed = {};
    crashed.sa_handler = CrashedDuringStart;
    crashed.sa_flags = SA_RESETHAND;
    sigemptyset(&crashed.sa_mask);
    for (size_t k = 0; k < kCrashSignals.size(); ++k)
        sigaction(kCrashSignals[k], &crashed, &earlierHandlers[k]);
}

void StopWatchingForLostDisplay() {
    if (watched) {
        for (size_t k = 0; k < kCrashSignals.size(); ++k)
            sigaction(kCrashSignals[k], &earlierHandlers[k], nullptr);
    }
    // Messages held back during the start may come from a display going away (a window icon
    // that could not be set, say): then the one line, not those messages and Qt's own.
    if (watched && !heldMessages.isEmpty() && !DisplayAnswers()) SayNoDisplay();
    XSetIOErrorHandler(xlibIoErrorHandler);
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}
