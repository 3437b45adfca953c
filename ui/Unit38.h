// The main calculator window: twenty fields, a button per calculation, Clear, and the button
// that opens the worked example. The design lives in Unit38.ui; this class holds the events.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include <string_view>
#include "ui_Unit38.h"

class TForm40;

class TForm38 : public QWidget, public Ui::TForm38 {
    Q_OBJECT

  public:
    explicit TForm38(QWidget* parent = nullptr);

    // The worked-example window, once it was asked for.
    TForm40* Form40 = nullptr;

  public Q_SLOTS:
    // Click handlers, bound by name to the buttons in Unit38.ui.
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
    void paintEvent(QPaintEvent* event) override;

  private:
    // Runs the calculation of a button on its fields under the current regional settings.
    void Calculate(std::string_view button);
    QLineEdit* Field(std::string_view name) const;

    bool startedUp_ = false;
};

// The one main window.
extern TForm38* Form38;
