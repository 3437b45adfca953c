// The worked-example window: one large picture of the method with its levels on a chart.
#pragma once

#include <QWidget>

#include "ui_Unit40.h"

class TForm40 : public QWidget, public Ui::TForm40 {
    Q_OBJECT

  public:
    // Owned by the main window: it stays in front of it and has no taskbar entry of its own.
    explicit TForm40(QWidget* owner);

    // Makes the window visible where the user left it, in front of the others.
    void ShowInFront();
};
