// The main calculator window: its fields, a button per calculation, Clear, and the button
// that opens the worked example. The design comes from design/Unit38.ui, what each button does from
// the core's window rules; this class maps the window's messages to them.
#pragma once

#include <memory>
#include <string_view>

#include "Design.h"
#include "window_rules.h"

class TForm40;

class TForm38 : public TForm, private halvex::MainWindowView {
  public:
    // The system menu's "Always on top" (a command of WM_SYSCOMMAND).
    static constexpr UINT kAlwaysOnTop = 0x0010;

    TForm38();
    ~TForm38() override;

    // The worked-example window, once it was asked for.
    std::unique_ptr<TForm40> Form40;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // A click on a control that the design binds to a handler (a ButtonNClick handler):
    // what the button does.
    void Click(std::string_view control);
    // Enter: presses the focused button, or the button a focused field's Enter is bound to.
    void Enter();
    // Puts the window and the example window in the topmost band or takes them out of it, and
    // checks the system menu's item to match.
    void KeepOnTop(bool onTop);

    std::u16string Text(std::string_view field) const override;
    void SetText(std::string_view field, const std::u16string& text) override;
    void ShowExample() override;

    bool onTop_ = true;
};

// The one main window.
extern TForm38* Form38;
