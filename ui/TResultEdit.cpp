#include "TResultEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit's own margins around its text line.
constexpr int kHorizontalMargin = 2;

}  // namespace

QString TResultEdit::Shortened(const QString& text, int width) const {
    // The exponent keeps whole at the right; the digits before it are cut at their end.
    const qsizetype e = text.lastIndexOf(QLatin1Char('E'));
    const QString exponent = e > 0 ? text.mid(e) : QString();
    const QFontMetrics metrics = fontMetrics();
    return metrics.elidedText(text.left(text.size() - exponent.size()), Qt::ElideRight,
                              width - metrics.horizontalAdvance(exponent)) +
           exponent;
}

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
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect line = TextLine();
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, Shortened(text(), line.width()));
}
