// The entry: the application object, the main window, the event loop; or, given arguments, a
// calculation on the command line, which opens no window and needs no display.
#include <QLocale>
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "Application.h"
#include "DisplayLost.h"
#include "Unit38.h"
#include "command_line.h"
#include "format_settings.h"
#include "window_rules.h"

namespace {

// The command line under the separator the window takes from the locale environment (LC_ALL,
// LC_NUMERIC, LANG): Qt's locale data, no GUI object.
int RunCommandLine(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const halvex::CommandOutcome outcome = halvex::RunCommandLine(
        arguments,
        halvex::FormatSettingsForSymbol(QLocale::system().decimalPoint().toStdU16String()),
        HALVEX_VERSION);
    std::fputs(outcome.out.c_str(), stdout);
    std::fputs(outcome.err.c_str(), stderr);
    return std::fflush(stdout) == 0 ? outcome.status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return RunCommandLine(argc, argv);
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
