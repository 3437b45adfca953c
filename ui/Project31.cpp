// The entry: the application object, the main window, the event loop.
#include <QMessageBox>
#include <csignal>
#include <exception>

#include "Application.h"
#include "DisplayLost.h"
#include "Unit38.h"
#include "window_rules.h"

int main(int argc, char** argv) {
    // A display that goes away shows as a write error, not as a signal that ends the program
    // without a word.
    std::signal(SIGPIPE, SIG_IGN);
    WatchForLostDisplay();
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
    QObject::connect(Form38, &TForm38::FirstFrameShown, StopWatchingForLostDisplay);
    Form38->show();
    return application.exec();
}
