// The application object: the title, the start (fonts, pictures, regional settings), and the
// one place where a failure that leaves an event handler is reported.
#pragma once

#include <QApplication>
#include <exception>

class QLineEdit;
class RegionalSettings;

class TApplication : public QApplication {
    Q_OBJECT

  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title() const { return title_; }

    // Starts following changes of the desktop's regional settings (the separator at start
    // comes from the environment).
    void FollowRegionalSettings();

    // Reports a failure that left an event handler and lets the program carry on: cancels any
    // mouse grab, then shows the error box owned by the active window.
    void ShowException(std::exception_ptr failure);

  private:
    // Starts reading the design's fonts and decoding the main window's pictures on other
    // threads, before QApplication connects to the display: none of it needs the display, and
    // both are ready, or nearly so, when the main window is built.
    static int& StartWhatNeedsNoDisplay(int& argc);

    // A focused field holding more than it can ever show keeps a steady caret: each blink
    // would lay out and draw its whole text again.
    void SteadyCaretFor(const QLineEdit* focused);

    QString title_;
    RegionalSettings* regionalSettings_;
    QMetaObject::Connection caretField_;  // the focused field's text changes
};

// The one application object.
extern TApplication* Application;

// Where the session has no message bus (none named in the environment, none in the runtime
// folder), tells D-Bus there is none. Otherwise the accessibility bridge has one started
// (dbus-launch), a bus no screen reader listens on, and with a read-only home that attempt
// blocks the start for seconds. Screen readers found through the display are not affected.
void AvoidBusAutolaunch();

// Runs an event handler. A failure it throws is reported by the application here, so no
// exception ever unwinds through Qt's signal emission or event dispatch.
template <class Handler>
void Guard(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        Application->ShowException(std::current_exception());
    }
}
