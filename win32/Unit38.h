// The main calculator window: twenty fields, a button per calculation, Clear, and the button
// that opens the worked example. The design comes from ui/Unit38.ui; this class holds the events.
#pragma once

#include <memory>
#include <string_view>

#include "Design.h"

class TForm40;

class TForm38 : public TForm {
  public:
    TForm38();
    ~TForm38() override;

    // The worked-example window, once it was asked for.
    std::unique_ptr<TForm40> Form40;

    // Click handlers, bound by name to the buttons in the design.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // Runs the calculation of a button on its fields under the current regional settings.
    void Calculate(std::string_view button);
    // Runs the handler a button's click is bound to in the design.
    void Click(std::string_view button);
    // Enter: presses the focused button, or the button a focused field's Enter is bound to.
    void Enter();

    UINT taskbarCreated_;
};

// The one main window.
extern TForm38* Form38;
