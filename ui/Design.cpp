// The window base: a window built from its design.
#include "Design.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "Colours.h"
#include "FocusMark.h"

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

// A text field shows the beginning of its text once it loses the focus: a price scrolled to
// ".4700" reads as another price. When the window loses the focus the caret and selection are
// kept, and given back when the focus comes back with the window.
class FieldBeginnings : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(object);
        const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
        if (!field || !(in || out)) return false;
        const bool withWindow =
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (out) {
            kept_ = withWindow ? Kept{field, field->cursorPosition(), field->selectionStart(),
                                      int(field->selectedText().size())}
                               : Kept{};
            field->setCursorPosition(0);
        } else if (withWindow && kept_.field == field) {
            if (kept_.selectionStart >= 0)
                field->setSelection(kept_.selectionStart, kept_.selectionLength);
            else
                field->setCursorPosition(kept_.cursor);
        }
        return false;
    }

  private:
    struct Kept {
        QLineEdit* field = nullptr;
        int cursor = 0, selectionStart = -1, selectionLength = 0;
    } kept_;
};

}  // namespace

void BuildFromDesign(QWidget* form, const design::Window& window,
                     std::span<const design::Control> controls,
                     const std::function<void()>& setupUi) {
    {
        const DesignFonts fonts(form);
        setupUi();
    }
    auto* beginnings = new FieldBeginnings(form);
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* field = qobject_cast<QLineEdit*>(control)) field->installEventFilter(beginnings);
    }
    PaintByTheColourRule(form, window, controls);
    MarkTheFocus(form, window, controls);
}
