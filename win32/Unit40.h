// The worked-example window: one large picture. Closing it only hides it.
#pragma once

#include "Design.h"

class TForm40 : public TForm {
  public:
    // Created hidden, owned by owner: in front of it, without a taskbar button of its own.
    explicit TForm40(HWND owner);

    // Makes the window visible where it was left and brings it to the front.
    void ShowInFront();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // Keeps the design size where the monitor's work area holds it; where it does not, shrinks
    // to fit with scroll bars, so that all of the picture can still be seen.
    void FitOnMonitor();
    // Scrolls one way (SB_HORZ or SB_VERT) after a scroll-bar request or the mouse wheel.
    void Scroll(int bar, int request, int wheelPixels = 0);
};
