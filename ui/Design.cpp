// The window base: a window built from its design.
#include "Design.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "GnomeSettings.h"
#include "InversePalette.h"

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

design::Rgb RgbOf(const QColor& c) {
    return {uchar(c.red()), uchar(c.green()), uchar(c.blue())};
}

QColor ColorOf(const design::Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

// GNOME's high-contrast setting and the desktop's GTK theme, followed for the whole run.
const GnomeSetting& GnomeHighContrast() {
    static const GnomeSetting* const setting =
        new GnomeSetting("org.gnome.desktop.a11y.interface", "high-contrast", qApp);
    return *setting;
}
const GtkTheme& DesktopGtkTheme() {
    static const GtkTheme* const theme = [] {
        auto* followed = new GtkTheme(qApp);
        FollowInverseTheme(*followed);  // first, so that the windows repaint in its palette
        return followed;
    }();
    return *theme;
}

// Whether the desktop asks for high contrast: GNOME's setting (which switches the theme too); a
// GTK theme made for it (HighContrast, HighContrastInverse), as GNOME, MATE and Xfce name it; in
// a KDE session a colour scheme whose window text reads at 18:1 or more on its window (Breeze
// Dark reads at 13 to 15:1, and stays a dark scheme; elsewhere a palette says nothing of it:
// Qt's own light one reads at 18:1).
bool DesktopHighContrast(const design::Pair& window, const QString& gtkTheme) {
    if (GnomeHighContrast().Boolean()) return true;
    if (gtkTheme == QLatin1String("HighContrast") ||
        gtkTheme == QLatin1String("HighContrastInverse"))
        return true;
    return SessionIs("KDE") && design::ContrastRatio(window.text, window.background) >= 18;
}

// The desktop's colour scheme, as the application palette and the desktop's high-contrast
// setting have it now.
design::SystemColours DesktopColours() {
    const QString gtkTheme = DesktopGtkTheme().Name();  // which may set the palette, at first
    const QPalette p = QApplication::palette();
    const auto pair = [&](QPalette::ColorRole text, QPalette::ColorRole background) {
        return design::Pair{RgbOf(p.color(text)), RgbOf(p.color(background))};
    };
    const design::Pair window = pair(QPalette::WindowText, QPalette::Window);
    return {window, pair(QPalette::Text, QPalette::Base),
            pair(QPalette::ButtonText, QPalette::Button), DesktopHighContrast(window, gtkTheme)};
}

// Paints the form and its controls by the colour rule. Every control starts from the
// desktop's palette, so that frames, highlights and the rest stay the desktop's, and takes
// the rule's text and background; it runs again whenever the desktop's palette, GNOME's
// high-contrast setting or the GTK theme changes.
class DesignColours : public QObject {
  public:
    DesignColours(QWidget* form, const design::Window& window,
                  std::span<const design::Control> controls)
        : QObject(form), form_(form), window_(window), controls_(controls) {
        Apply();
        form->installEventFilter(this);
        connect(&GnomeHighContrast(), &GnomeSetting::Changed, this, [this] { Apply(); });
        connect(&DesktopGtkTheme(), &GtkTheme::Changed, this, [this] { Apply(); });
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == form_ && event->type() == QEvent::ApplicationPaletteChange) Apply();
        return false;
    }

  private:
    void Apply() {
        const design::SystemColours desktop = DesktopColours();
        const auto paint = [&](QWidget* widget, design::Surface surface,
                               const design::Control* control, QPalette::ColorRole text,
                               QPalette::ColorRole background) {
            const design::Pair colours = design::ColoursToPaint(surface, control, window_, desktop);
            QPalette palette = QApplication::palette();
            palette.setColor(text, ColorOf(colours.text));
            palette.setColor(background, ColorOf(colours.background));
            widget->setPalette(palette);
        };
        paint(form_, design::Surface::Window, nullptr, QPalette::WindowText, QPalette::Window);
        for (const design::Control& c : controls_) {
            auto* widget = form_->findChild<QWidget*>(QString::fromLatin1(c.name));
            if (!widget) continue;
            switch (c.kind) {
                case design::Kind::Field:
                case design::Kind::ResultField:
                    paint(widget, design::Surface::Field, &c, QPalette::Text, QPalette::Base);
                    break;
                case design::Kind::Button:
                    paint(widget, design::Surface::Button, &c, QPalette::ButtonText,
                          QPalette::Button);
                    break;
                case design::Kind::Label: {
                    // On the window: its background is the window's.
                    QPalette palette = form_->palette();
                    palette.setColor(
                        QPalette::WindowText,
                        ColorOf(design::ColoursToPaint(design::Surface::Label, &c, window_, desktop)
                                    .text));
                    widget->setPalette(palette);
                    break;
                }
                case design::Kind::Picture:
                    break;
            }
            if (desktop.highContrast && design::TakesFocus(c.kind)) {
                // The style draws a control's frame a shade darker than the window behind it,
                // which on a black window is black: from the window's text colour, frames show
                // on any window.
                QPalette palette = widget->palette();
                palette.setColor(QPalette::Window, form_->palette().color(QPalette::WindowText));
                widget->setPalette(palette);
            }
        }
    }

    QWidget* form_;
    const design::Window& window_;
    std::span<const design::Control> controls_;
};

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
    new DesignColours(form, window, controls);
    new FocusMark(form, window, controls);
}
