// The focus mark: a frame around the focused field or button that a keyboard user finds at a
// glance.
#include "FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "Colours.h"

namespace {

// The focus mark: a frame around the focused field or button, on the window, in colours that
// stand out from both the control's edge and the window (design::FocusMarkColoursFor), each band
// design::kFocusMarkWidth pixels wide. The styles' own marks are faint: a 1-px frame that
// changes by 1.2 to 2.4:1. Painted on the form's paint event, before the form's own painting,
// which draws nothing there.
class FocusMark : public QObject {
  public:
    FocusMark(QWidget* form, const design::Window& window,
              std::span<const design::Control> controls)
        : QObject(form), form_(form), window_(window), controls_(controls) {
        form->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (marked_) form_->update(Around(marked_));
            marked_ = Markable(now) ? now : nullptr;
            if (!marked_) return;
            edge_ = EdgeColour(marked_);
            form_->update(Around(marked_));
        });
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == form_ && event->type() == QEvent::Paint && marked_ && marked_->isVisible())
            Paint();
        return false;
    }

  private:
    const design::Control* DesignOf(const QWidget* widget) const {
        for (const design::Control& c : controls_) {
            if (widget->objectName() == QLatin1String(c.name)) return &c;
        }
        return nullptr;
    }
    bool Markable(const QWidget* widget) const {
        if (!widget || widget->parentWidget() != form_) return false;
        const design::Control* c = DesignOf(widget);
        return c && design::TakesFocus(c->kind);
    }
    // What the mark touches inside: the commonest colour of the control's outermost pixels as
    // the style draws it focused (a frame, or a face the style tints for the focus).
    static design::Rgb EdgeColour(QWidget* control) {
        const QImage shot = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> counts;
        const int right = shot.width() - 1, bottom = shot.height() - 1;
        for (int x = 0; x <= right; ++x)
            ++counts[shot.pixel(x, 0)], ++counts[shot.pixel(x, bottom)];
        for (int y = 0; y <= bottom; ++y)
            ++counts[shot.pixel(0, y)], ++counts[shot.pixel(right, y)];
        QRgb commonest = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) most = it.value(), commonest = it.key();
        }
        return {uchar(qRed(commonest)), uchar(qGreen(commonest)), uchar(qBlue(commonest))};
    }
    // Room for two bands, whether one or two are painted.
    static QRect Around(const QWidget* control, int bands = 2) {
        const int w = bands * design::kFocusMarkWidth;
        return control->geometry().adjusted(-w, -w, w, w);
    }
    void Paint() {
        const design::SystemColours desktop = DesktopColours();
        const design::FocusMarkColours colours = design::FocusMarkColoursFor(
            {edge_},
            design::ColoursToPaint(design::Surface::Window, nullptr, window_, desktop).background,
            desktop, RgbOf(QApplication::palette().color(QPalette::Highlight)));
        QPainter painter(form_);
        const auto band = [&](int from, int to, design::Rgb colour) {
            painter.setClipRegion(QRegion(Around(marked_, to)).subtracted(Around(marked_, from)));
            painter.fillRect(Around(marked_, to), ColorOf(colour));
        };
        band(0, 1, colours.inner);
        if (colours.outer != colours.inner) band(1, 2, colours.outer);
    }

    QWidget* form_;
    const design::Window& window_;
    std::span<const design::Control> controls_;
    QPointer<QWidget> marked_;
    design::Rgb edge_ = {};
};

}  // namespace

void MarkTheFocus(QWidget* form, const design::Window& window,
                  std::span<const design::Control> controls) {
    new FocusMark(form, window, controls);
}
