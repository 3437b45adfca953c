// The entry: the application object, the main window, the event loop.
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Application.h"
#include "Unit38.h"
#include "window_rules.h"

#include <X11/Xlib.h>  // last: its macros (None, Bool, ...) would clash with Qt's names

namespace {

// Qt's messages are held back until the main window's first frame is on screen: when no
// display can be opened Qt would abort after several lines about its plugins, and when the
// display goes away during the start it would end with a line about a broken connection, or
// Xlib with one about an I/O error. The program says in one line that there is no display and
// ends with status 1 instead. Once the first frame is shown the held messages are passed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;
bool noDisplay = false;

[[noreturn]] void SayNoDisplay() {
    std::fputs(
        "Halvex: no display could be opened: it needs a running desktop session "
        "(X11 DISPLAY or Wayland WAYLAND_DISPLAY)\n",
        stderr);
    std::_Exit(1);
}

int XlibLostTheDisplay(Display*) {
    SayNoDisplay();
}
XIOErrorHandler xlibIoErrorHandler = nullptr;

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
    if (noDisplay) SayNoDisplay();
    std::fprintf(stderr, "Halvex: %s\n", qPrintable(QString(text).simplified()));
    std::_Exit(1);
}

void PassOnStartUpMessages() {
    XSetIOErrorHandler(xlibIoErrorHandler);
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    // A display that goes away shows as a write error, not as a signal that ends the program
    // without a word.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(HoldStartUpMessage);
    xlibIoErrorHandler = XSetIOErrorHandler(XlibLostTheDisplay);
    TApplication application(argc, argv);
    try {
        Form38 = new TForm38;
    } catch (...) {
        // A window that cannot be built (a picture that does not decode) ends the start.
        QMessageBox::critical(
            nullptr, application.Title(),
            QString::fromStdU16String(halvex::ErrorText(std::current_exception())));
        return 1;
    }
    Form38->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(Form38, &TForm38::FirstFrameShown, PassOnStartUpMessages);
    Form38->show();
    return application.exec();
}
