// The window base: a window built from its design.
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

// Sees the fonts and font sizes setupUi gives, before the controls act on them. While the form
// is built the application font is the form's: a text field first lays out its empty text in
// the application font, before it takes its own, and would load a font the form never shows.
class DesignFonts : public QObject {
  public:
    explicit DesignFonts(QWidget* form) : form_(form), applicationFont_(QApplication::font()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DesignFonts() override {
        QCoreApplication::instance()->removeEventFilter(this);
        QApplication::setFont(applicationFont_);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control) return false;
        if (event->type() == QEvent::FontChange) ApplyStandIn(control);
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kFontPixelSize) {
            ApplyFontPixelSize(control);
            if (control == form_) QApplication::setFont(form_->font());
        }
        return false;
    }

  private:
    QWidget* form_;
    const QFont applicationFont_;
};

}  // namespace

void BuildFromDesign(QWidget* form, const std::function<void()>& setupUi) {
    {
        const DesignFonts fonts(form);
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
