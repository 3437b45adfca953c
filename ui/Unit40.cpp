#include "Unit40.h"

TForm40::TForm40(QWidget* owner) : QWidget(owner, Qt::Window) {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Closing only hides it; the program ends with the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm40::ShowInFront() {
    show();
    raise();
    activateWindow();
}
