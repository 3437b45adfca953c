// The worked-example window.
#include "Unit40.h"

#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include "Design.h"
#include "Unit40_design.h"

TForm40::TForm40(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    BuildFromDesign(this, design::TForm40::kWindow, design::TForm40::kControls,
                    [this] { setupUi(this); });
    // A dialog-type window is transient for its owner on X11 (WM_TRANSIENT_FOR): it keeps in
    // front of the main window, in its stay-on-top layer, and has no taskbar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    FitInto(owner->screen()->availableGeometry());
    // Closing only hides it; the program ends with the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm40::FitInto(const QRect& available) {
    // The owner's frame stands in for this window's, which is known only once it is shown.
    const QWidget* owner = parentWidget();
    const QSize room = available.size() - (owner->frameGeometry().size() - owner->size());
    const QSize design = Picture->size();
    QSize size = design.boundedTo(room);
    // A scroll bar takes its room beside the picture, not from it, where there is room.
    const int bar = ScrollBox->verticalScrollBar()->sizeHint().width();
    if (size.height() < design.height()) size.setWidth(std::min(size.width() + bar, room.width()));
    if (size.width() < design.width()) size.setHeight(std::min(size.height() + bar, room.height()));
    setFixedSize(size);
}

void TForm40::ShowInFront() {
    // Qt keeps only a position it set itself: one the user gave through the window manager
    // would be lost when the window is mapped again. The client area goes back where it was,
    // which needs no knowledge of the window manager's frame.
    if (lastPosition_) setGeometry(QRect(*lastPosition_, size()));
    show();
    raise();
    activateWindow();
}

void TForm40::hideEvent(QHideEvent* event) {
    // The client area's place, from the last configure event: the frame's place comes from
    // the frame's size, which the window manager may be taking away just now, and read as
    // none it would bring the window back lower by its title bar.
    if (!event->spontaneous()) lastPosition_ = geometry().topLeft();
    QWidget::hideEvent(event);
}

void TForm40::keyPressEvent(QKeyEvent* event) {
    // Escape, as it closes a viewer; Ctrl+W, as it closes a desktop's window.
    if ((event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) ||
        event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
