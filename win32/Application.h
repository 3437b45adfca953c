// The application object: the title, the message loop, and the one place where a failure that
// leaves an event handler is reported.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

class TApplication {
  public:
    TApplication();

    // The executable's file name up to its first '.', every character after the first
    // lowercased; the error box's caption.
    const std::wstring& Title() const { return title_; }

    // Processes messages until the main window ends the loop; returns the exit code. Calls
    // focusMoved whenever the focus has moved (the focus marks follow it).
    int Run(void (*focusMoved)());

    // Reports a failure that left an event handler and lets the program carry on: cancels any
    // mouse capture, then shows the error box owned by the active window, with the program's
    // other windows disabled while it is open.
    void ShowException(std::exception_ptr failure) noexcept;

    // Runs an event handler; a failure it throws is reported here, so no exception ever
    // unwinds through a window procedure.
    template <class Handler>
    void Guard(Handler&& handler) noexcept {
        try {
            handler();
        } catch (...) {
            ShowException(std::current_exception());
        }
    }

  private:
    std::wstring title_;
};

// The one application object.
extern TApplication* Application;
