// Colours: the colour rule every front end follows (design/colour_rule.h), in the desktop's
// colours and high contrast, as Qt paints them.
#include "Colours.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include "DesktopSettings.h"

namespace {

QPalette WhiteOnBlack() {
    const QColor white(255, 255, 255), black(0, 0, 0), grey(160, 160, 160);
    QPalette p(white, black, white, grey, grey, white, white, white, black);
    for (QPalette::ColorRole background :
         {QPalette::Base, QPalette::AlternateBase, QPalette::Button, QPalette::ToolTipBase})
        p.setColor(background, black);
    for (QPalette::ColorRole text : {QPalette::ButtonText, QPalette::ToolTipText,
                                     QPalette::HighlightedText, QPalette::PlaceholderText})
        p.setColor(text, text == QPalette::HighlightedText ? black : white);
    p.setColor(QPalette::Highlight, white);
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, text, grey);
    return p;
}

// While `theme` is an inverse one (white on black) and Qt's palette stays light, where Qt does
// not take its colours from GTK, every window takes a white-on-black palette: the calculator's,
// and the error box, the tooltips and the context menus too. The desktop's palette is given
// back when the theme changes again.
void FollowInverseTheme(const GtkTheme& theme) {
    struct State {
        bool ours = false;
        QPalette toolTips;
    };
    static State state;
    const auto apply = [&theme] {
        if (state.ours) {
            QApplication::setPalette(QPalette());  // the desktop's own again
            QToolTip::setPalette(state.toolTips);
            state.ours = false;
        }
        if (theme.Name() != QLatin1String("HighContrastInverse") ||
            design::Luminance(RgbOf(QApplication::palette().color(QPalette::Window))) <= 0.5)
            return;
        state.toolTips = QToolTip::palette();
        QApplication::setPalette(WhiteOnBlack());
        QToolTip::setPalette(WhiteOnBlack());
        state.ours = true;
    };
    QObject::connect(&theme, &GtkTheme::Changed, qApp, apply);
    apply();
}

// GNOME's high-contrast setting and the desktop's GTK theme, followed for the whole run.
const GSettingsKey& GnomeHighContrast() {
    static const GSettingsKey* const setting =
        new GSettingsKey("org.gnome.desktop.a11y.interface", "high-contrast", qApp);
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
        connect(&GnomeHighContrast(), &GSettingsKey::Changed, this, [this] { Apply(); });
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

}  // namespace

design::Rgb RgbOf(const QColor& c) {
    return {uchar(c.red()), uchar(c.green()), uchar(c.blue())};
}

QColor ColorOf(const design::Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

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

void PaintByTheColourRule(QWidget* form, const design::Window& window,
                          std::span<const design::Control> controls) {
    new DesignColours(form, window, controls);
}
