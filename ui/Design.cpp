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

// A design family that is not installed gives way to its stand-in up front, sparing the font
// lookup a vain search for it.
void ApplyStandIn(QWidget* control) {
    if (!control->testAttribute(Qt::WA_SetFont)) return;
    QFont font = control->font();
    const QStringList standIns = QFont::substitutes(font.family());
    if (standIns.isEmpty()) return;
    font.setFamilies(standIns);
    control->setFont(font);
}

}  // namespace

void ApplyDesign(QWidget* form) {
    ApplyFontPixelSize(form);
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        ApplyFontPixelSize(control);
        ApplyStandIn(control);
        if (control->testAttribute(Qt::WA_SetPalette)) {
            QPalette palette = control->palette();
            palette.setBrush(QPalette::Window, QApplication::palette().window());
            control->setPalette(palette);
        }
    }
}
