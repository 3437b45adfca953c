// The application's palette under an inverse high-contrast theme.
#include "InversePalette.h"

#include <QApplication>
#include <QObject>
#include <QPalette>
#include <QToolTip>

#include "GnomeSettings.h"
#include "colour_rule.h"

namespace {

// Swaps the application's and the tooltips' palettes for a white-on-black one when the theme is
// HighContrastInverse and Qt's window colour is light, and puts the earlier ones back at the next
// change. FollowInverseTheme runs one function at once and again at each Changed; a static state
// shared by those runs tells whether the palette in force was set here. The application object has
// to exist first.
bool IsLight(const QColor& c) {
    return design::Luminance({uchar(c.red()), uchar(c.green()), uchar(c.blue())}) > 0.5;
}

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

}  // namespace

void FollowInverseTheme(const GtkTheme& theme) {
    struct State {
        bool ours = false;
        QPalette toolTips;
    };
    static State state;
    const auto apply = [&theme] {
        // Undone first, so that the test below judges the desktop's own window colour and not the
        // black set here.
        if (state.ours) {
            QApplication::setPalette(QPalette());  // the desktop's own again
            QToolTip::setPalette(state.toolTips);
            state.ours = false;
        }
        if (theme.Name() != QLatin1String("HighContrastInverse") ||
            !IsLight(QApplication::palette().color(QPalette::Window)))
            return;
        state.toolTips = QToolTip::palette();
        QApplication::setPalette(WhiteOnBlack());
        QToolTip::setPalette(WhiteOnBlack());
        state.ours = true;
    };
    QObject::connect(&theme, &GtkTheme::Changed, qApp, apply);
    apply();
}
