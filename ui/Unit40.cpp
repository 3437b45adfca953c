#include "Unit40.h"

#include "Design.h"

TForm40::TForm40(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    setupUi(this);
    ApplyDesign(this);
    // A dialog-type window is transient for its owner on X11 (WM_TRANSIENT_FOR): it keeps in
    // front of the main window, in its stay-on-top layer, and has no taskbar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    // Closing only hides it; the program ends with the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm40::ShowInFront() {
    show();
    raise();
    activateWindow();
}
