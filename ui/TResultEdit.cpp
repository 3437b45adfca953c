// Result fields that show a cut result as such.
#include "TResultEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "window_rules.h"

namespace {

// QLineEdit's own margins around its text line.
constexpr int kHorizontalMargin = 2;

// Whether a text fits in `width` pixels of this font.
auto FitsIn(const QFontMetrics& metrics, int width) {
    return [metrics, width](std::u16string_view text) {
        return metrics.horizontalAdvance(QString::fromStdU16String(std::u16string(text))) <= width;
    };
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
    const int height = fontMetrics().height();
    return QRect(contents.x() + kHorizontalMargin,
                 contents.y() + (contents.height() - height + 1) / 2,
                 contents.width() - 2 * kHorizontalMargin, height);
}

bool TResultEdit::Fits() const {
    return fontMetrics().horizontalAdvance(text()) <= TextLine().width();
}

void TResultEdit::UpdateToolTip() {
    // Escaped, so that a field text is never read as markup.
    setToolTip(Fits() ? QString()
                      : QStringLiteral("<p style='white-space:pre'>") + text().toHtmlEscaped());
}

void TResultEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus() || Fits()) {
        QLineEdit::paintEvent(event);
        return;
    }
    const QRect line = TextLine();
    const QFontMetrics metrics = fontMetrics();
    const std::u16string whole = text().toStdU16String();
    const QString shown =
        QString::fromStdU16String(halvex::ShortenedResult(whole, FitsIn(metrics, line.width())));
    if (shown == text()) {
        // Cut at the edge: drawn as a plain field draws it, from its beginning, with the
        // character the edge cuts fading out (the last whole one where the edge falls between
        // two).
        QLineEdit::paintEvent(event);
        const size_t faded =
            halvex::FadedFrom(whole, FitsIn(metrics, line.width()), [&](std::u16string_view head) {
                return !FitsIn(metrics, line.width() - halvex::kSmallestFade)(head);
            });
        const int from = line.left() + metrics.horizontalAdvance(text().left(qsizetype(faded)));
        QColor base = palette().color(QPalette::Base);
        QLinearGradient fade(from, 0, line.right() + 1, 0);
        fade.setColorAt(1, base);
        base.setAlpha(0);
        fade.setColorAt(0, base);
        QPainter(this).fillRect(QRect(from, line.top(), line.right() + 1 - from, line.height()),
                                fade);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, shown);
}
