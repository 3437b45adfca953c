// The entry: the application object, the main window, the event loop.
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Application.h"
#include "Unit38.h"
#include "window_rules.h"

namespace {

// Qt's messages while it opens the display are held back: when no display can be opened it
// would abort after several lines about its plugins; the program says so in one line and
// ends with status 1 instead. Once the display is open the held messages are passed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;
bool noDisplay = false;

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (text.contains(QLatin1String("connect to display")) ||
            text.contains(QLatin1String("wl_display")))
            noDisplay = true;
        heldMessages.append({type, context.category, text});
        return;
    }
    if (noDisplay) {
        std::fputs(
            "Halvex: no display could be opened: it needs a running desktop session "
            "(X11 DISPLAY or Wayland WAYLAND_DISPLAY)\n",
            stderr);
    } else {
        std::fprintf(stderr, "Halvex: %s\n", qPrintable(QString(text).simplified()));
    }
    std::_Exit(1);
}

void PassOnStartUpMessages() {
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(HoldStartUpMessage);
    TApplication application(argc, argv);
    PassOnStartUpMessages();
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
    Form38->show();
    return application.exec();
}
