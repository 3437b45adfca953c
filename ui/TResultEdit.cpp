// Result fields that show a cut result as such.
#include "TResultEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "shown_result.h"

namespace {

// QLineEdit's own margins around its text line.
constexpr int kHorizontalMargin = 2;

// The width of a text in this font.
int WidthOf(const QFontMetrics& metrics, std::u16string_view text) {
    TResultEdit::charactersHandled += qint64(text.size());
    return metrics.horizontalAdvance(QString::fromStdU16String(std::u16string(text)));
}

}  // namespace

TResultEdit::TResultEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TResultEdit::UpdateToolTip);
}

QRect TResultEdit::TextLine() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this) - textMargins();
    // An odd spare pixel goes above the text: contents 20 high with a line of 17 leave 3, and (3 +
    // 1) / 2 puts 2 above.
    const int height = fontMetrics().height();
    return QRect(contents.x() + kHorizontalMargin,
                 contents.y() + (contents.height() - height + 1) / 2,
                 contents.width() - 2 * kHorizontalMargin, height);
}

const TResultEdit::Cut& TResultEdit::CutOf() {
    // Text, font and line are all the cut depends on, so repeated paints of an unchanged field
    // measure nothing. The reference returned is to cut_ itself, which a later call may refill.
    Measured m{text(), font(), TextLine()};
    if (m == measured_) return cut_;
    measured_ = std::move(m);
    const QFontMetrics metrics(measured_.font);
    const std::u16string whole = measured_.text.toStdU16String();
    halvex::ShownResult shown = halvex::ShownResultOf(
        whole, [&](std::u16string_view text) { return WidthOf(metrics, text); },
        measured_.line.width(), halvex::kSmallestFade);
    cut_ = {};
    if (!shown.cut) return cut_;
    cut_.cut = true;
    cut_.shown = QString::fromStdU16String(shown.shown);
    // Here fadeFrom turns from an index into the shown text into an x in the widget: with the line
    // starting at 4 and 42 pixels of text before the index, it is 46. Without a fade it stays -1,
    // which paintEvent tests for.
    if (shown.fadeFrom != shown.shown.npos) {
        cut_.fadeFrom =
            measured_.line.left() +
            WidthOf(metrics, std::u16string_view(shown.shown).substr(0, shown.fadeFrom));
    }
    return cut_;
}

void TResultEdit::UpdateToolTip() {
    // Escaped, so that a field text is never read as markup.
    setToolTip(!CutOf().cut
                   ? QString()
                   : QStringLiteral("<p style='white-space:pre'>") + text().toHtmlEscaped());
}

void TResultEdit::paintEvent(QPaintEvent* event) {
    // A focused field needs its whole text for editing, so an empty Cut sends it to QLineEdit's
    // own painting.
    const Cut& cut = hasFocus() ? Cut{} : CutOf();
    if (!cut.cut) {
        charactersHandled += text().size();  // the plain field lays out its whole text
        QLineEdit::paintEvent(event);
        return;
    }
    // Drawn here: the plain field would lay out the whole text on every paint.
    const QRect line = TextLine();
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Clipped at the line's sides only, over the full height of the field.
    painter.setClipRect(QRect(line.left(), 0, line.width(), height()));
    charactersHandled += cut.shown.size();
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, cut.shown);
    if (cut.fadeFrom < 0) return;
    // The text is already drawn; the background colour now covers it, from clear at fadeFrom to
    // solid at the edge. QRect's right() is the last pixel inside, hence the + 1.
    QColor base = palette().color(QPalette::Base);
    QLinearGradient fade(cut.fadeFrom, 0, line.right() + 1, 0);
    fade.setColorAt(1, base);
    base.setAlpha(0);
    fade.setColorAt(0, base);
    painter.fillRect(
        QRect(cut.fadeFrom, line.top(), line.right() + 1 - cut.fadeFrom, line.height()), fade);
}
