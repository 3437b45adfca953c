#include "Design.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kFontPixelSize = "fontPixelSize";

void ApplyFontPixelSize(QWidget* control) {
    const QVariant pixels = control->property(kFontPixelSize);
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

// Sees the fonts and font sizes setupUi gives, before the controls act on them.
class DesignFonts : public QObject {
  public:
    DesignFonts() { QCoreApplication::instance()->installEventFilter(this); }
    ~DesignFonts() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control) return false;
        if (event->type() == QEvent::FontChange) ApplyStandIn(control);
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kFontPixelSize)
            ApplyFontPixelSize(control);
        return false;
    }
};

}  // namespace

void BuildFromDesign(QWidget* form, const std::function<void()>& setupUi) {
    {
        const DesignFonts fonts;
        setupUi();
    }
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->testAttribute(Qt::WA_SetPalette)) {
            QPalette palette = control->palette();
            palette.setBrush(QPalette::Window, QApplication::palette().window());
            control->setPalette(palette);
        }
    }
}
