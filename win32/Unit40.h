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
};
