// The application object: title, start, and where a failure that leaves a handler is reported.
#include "Application.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStyleHints>
#include <clocale>
#include <cstdlib>

#include "ErrorBox.h"
#include "Fonts.h"
#include "Pictures.h"
#include "RegionalSettings.h"
#include "Unit38_design.h"
#include "title.h"
#include "window_rules.h"

TApplication* Application = nullptr;

namespace {

// Whether a field holds more characters than it has pixels: more than it can ever show. Qt lays
// out and draws a field's whole text on every repaint, caret blinks included.
bool HoldsMoreThanShows(const QLineEdit* field) {
    return field->text().size() > field->width();
}

}  // namespace

void AvoidBusAutolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && QFileInfo::exists(QFile::decodeName(runtime) + QStringLiteral("/bus"))) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

int& TApplication::StartWhatNeedsNoDisplay(int& argc) {
    // The environment and the process's locale are settled before any helper thread starts.
    AvoidBusAutolaunch();
    std::setlocale(LC_ALL, "");
    Q_INIT_RESOURCE(assets);  // the pictures live in a static library
    StartLoadingFonts();
    QStringList pictures;
    for (const design::Control& control : design::TForm38::kControls) {
        if (control.kind == design::Kind::Picture)
            pictures.append(QStringLiteral(":/assets/") + QString::fromUtf8(control.picture));
    }
    StartDecodingJpegs(pictures);
    return argc;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(StartWhatNeedsNoDisplay(argc), argv) {
    Application = this;
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    title_ = QString::fromStdU16String(halvex::TitleFromFileName(file.toStdU16String()));
    setApplicationName(title_);
    setApplicationVersion(QStringLiteral(HALVEX_VERSION));
    // Wayland desktops match the windows to the desktop entry by this name.
    setDesktopFileName(QStringLiteral("org.halvex.Halvex"));
    UseDesignFonts();
    InstallErrorBoxAccessibility();
    regionalSettings_ = new RegionalSettings(this);
    connect(this, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        disconnect(caretField_);
        if (auto* field = qobject_cast<QLineEdit*>(now)) {
            caretField_ = connect(field, &QLineEdit::textChanged, this,
                                  [this, field] { SteadyCaretFor(field); });
        }
        SteadyCaretFor(qobject_cast<QLineEdit*>(now));
    });
}

void TApplication::SteadyCaretFor(const QLineEdit* focused) {
    // 0 keeps the caret shown without blinking; -1 gives the desktop's blinking back.
    styleHints()->setCursorFlashTime(focused && HoldsMoreThanShows(focused) ? 0 : -1);
}

void TApplication::FollowRegionalSettings() {
    regionalSettings_->Follow();
}

TApplication::~TApplication() {
    Application = nullptr;
}

void TApplication::ShowException(std::exception_ptr failure) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QPointer<QWidget> focus = focusWidget();
    QPointer<QWidget> owner = activeWindow();
    ShowErrorBox(owner, title_, QString::fromStdU16String(halvex::ErrorText(failure)));
    if (owner) owner->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}
