// The worked-example window: one large picture of the method with its levels on a chart.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

#include "ui_Unit40.h"

class TForm40 : public QWidget, public Ui::TForm40 {
    Q_OBJECT

  public:
    // Owned by the main window: it stays in front of it and has no taskbar entry of its own.
    explicit TForm40(QWidget* owner);

    // Makes the window visible where the user left it, in front of the others.
    void ShowInFront();

    // The design size where `available` (a screen's free area, frame included) holds it;
    // else as much as it holds, the picture scrolling inside.
    void FitInto(const QRect& available);

  protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Where the window's client area was when it was last hidden, moved there or not by the
    // user.
    std::optional<QPoint> lastPosition_;
};
