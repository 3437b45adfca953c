#include "Design.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

void ApplyFontPixelSize(QWidget* control) {
    const QVariant pixels = control->property("fontPixelSize");
    if (!pixels.isValid()) return;
    QFont font = control->font();
    font.setPixelSize(pixels.toInt());
    control->setFont(font);
}

}  // namespace

void ApplyDesign(QWidget* form) {
    ApplyFontPixelSize(form);
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        ApplyFontPixelSize(control);
        if (control->testAttribute(Qt::WA_SetPalette)) {
            QPalette palette = control->palette();
            palette.setBrush(QPalette::Window, QApplication::palette().window());
            control->setPalette(palette);
        }
    }
}
