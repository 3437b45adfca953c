// The focus mark: bands round a window's focused field or button that a keyboard user finds at
// a glance, in colours that stand out from the control and the window.
#pragma once

#include <windows.h>

#include <functional>

#include "design_data.h"

class FocusMark {
  public:
    // Marks those controls of a window with this design that `designOf` knows and that take the
    // focus.
    FocusMark(const design::Window& design, std::function<const design::Control*(HWND)> designOf);
    ~FocusMark();
    FocusMark(const FocusMark&) = delete;
    FocusMark& operator=(const FocusMark&) = delete;

    // The window marked in, once it is created.
    void Attach(HWND window) { window_ = window; }
    // Every window's mark follows the focus, wherever it moved; the message loop calls it
    // whenever the focus may have moved.
    static void FocusMoved();
    // Paints the mark on the window's client area (its own pixels, not a control's).
    void Paint(HDC dc) const;

  private:
    // Puts the mark round this window's focused field or button, or takes it away.
    void Follow();
    // The mark's place round a control, in client pixels, with room for two bands.
    RECT Place(HWND control) const;
    int Scaled(int pixels) const;

    const design::Window& design_;
    std::function<const design::Control*(HWND)> designOf_;
    HWND window_ = nullptr;
    HWND marked_ = nullptr;  // the control the mark is round
};
