// The main calculator window: its fields, a button per calculation, Clear, and the button
// that opens the worked example. The design lives in design/Unit38.ui, what each button does in the
// core's window rules; this class maps the window's events to them.
#pragma once

#include <QLineEdit>

#include "Unit38_handlers.h"
#include "ui_Unit38.h"
#include "window_rules.h"

class TForm40;

class TForm38 : public TForm38Handlers, public Ui::TForm38, private halvex::MainWindowView {
    Q_OBJECT

  public:
    explicit TForm38(QWidget* parent = nullptr);

    // The worked-example window, once it was asked for.
    TForm40* Form40 = nullptr;

  Q_SIGNALS:
    // The first frame is on screen: the start is over.
    void FirstFrameShown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A click bound in the design (a ButtonNClick handler): what the button does.
    void Handle(std::string_view control) override;

  private:
    // What the start leaves until the first frame is on screen.
    void AfterFirstFrame();

    std::u16string Text(std::string_view field) const override;
    void SetText(std::string_view field, const std::u16string& text) override;
    void ShowExample() override;
    QLineEdit* Field(std::string_view name) const;

    bool startedUp_ = false;
};

// The one main window.
extern TForm38* Form38;
