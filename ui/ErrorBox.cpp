// The error box.
#include "ErrorBox.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "copied_error_box.h"
#include "texts.h"

namespace {

int messagesLaidOut = 0;

// No glyph is narrower than one pixel, so a word this long never fits the box's widest line.
constexpr qsizetype kLongerThanAnyLine = 520;

qsizetype LongestWord(const QString& text) {
    qsizetype longest = 0, current = 0;
    for (const QChar c : text) {
        current = c.isSpace() ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

// The error box: stop icon, the message as plain text, one OK button. Unlike a plain message
// box it keeps a very long message (a pasted field text) inside the screen, scrolling it.
class ErrorDialog : public QDialog {
  public:
    ErrorDialog(QWidget* owner, const QString& title, const QString& text) : QDialog(owner) {
        setObjectName(QStringLiteral("ErrorBox"));
        setWindowTitle(title);
        // To assistive technology an alert, named by its title, whose text is the message.
        setAccessibleName(title);
        setAccessibleDescription(text);
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // The owner's design fonts and colours are not the box's.
        setFont(QApplication::font());
        setPalette(QApplication::palette());

        auto* icon = new QLabel(this);
        const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
        icon->setAlignment(Qt::AlignTop);

        // The message in the width of its text up to a readable measure, wrapped at word
        // boundaries (anywhere in a word longer than a line), as high as its lines up to half
        // the screen; a longer one scrolls. What is measured is the shown document itself.
        // A message with a word that no line can hold (a long paste) wraps anywhere: Qt looks
        // for the end of the word on every line, which takes time growing with the square of
        // its length.
        message_ = new QTextEdit(this);
        QTextEdit* message = message_;
        message->setObjectName(QStringLiteral("Message"));
        QTextDocument* document = message->document();
        connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [document] { messagesLaidOut += !document->isEmpty(); });
        message->setReadOnly(true);
        message->setFrameShape(QFrame::NoFrame);
        message->viewport()->setAutoFillBackground(false);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        message->setFocusPolicy(Qt::NoFocus);
        message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        message->setWordWrapMode(LongestWord(text) > kLongerThanAnyLine
                                     ? QTextOption::WrapAnywhere
                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);

        // The width is settled before the text comes in, so that it is laid out once: a child
        // widget's first width is a few characters, where a long message takes ten times the
        // lines, and as long.
        const QRect screen =
            (owner ? owner->screen() : QApplication::primaryScreen())->availableGeometry();
        const int margins = 2 * qCeil(document->documentMargin());
        const int widest = std::min(int(kLongerThanAnyLine), screen.width() * 2 / 3);
        const int textWidth = std::clamp(
            QFontMetrics(message->font()).horizontalAdvance(text.left(2000)) + 1, 120, widest);
        message->setLineWrapMode(QTextEdit::FixedPixelWidth);
        message->setLineWrapColumnOrWidth(textWidth + margins);
        document->setTextWidth(textWidth + margins);
        message->setPlainText(text);
        const int height = qCeil(document->size().height());
        const int shown = std::min(height, screen.height() / 2);
        const int scrollBar = shown < height ? message->verticalScrollBar()->sizeHint().width() : 0;
        message->setFixedSize(textWidth + margins + scrollBar, shown);

        // A plain OK button: a standard one loads the style's OK icon for every box, and each
        // copy stays behind in the pixmap cache.
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* ok =
            buttons->addButton(QString::fromStdU16String(std::u16string(halvex::texts::kOk)),
                               QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
        ok->setFocus();
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

        auto* row = new QHBoxLayout;
        row->addWidget(icon);
        row->addWidget(message);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

  protected:
    // Ctrl+C copies a selected part of the message, else the whole box, as the system's
    // message boxes do.
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) return QDialog::keyPressEvent(event);
        if (message_->textCursor().hasSelection()) return message_->copy();
        QApplication::clipboard()->setText(QString::fromStdU16String(halvex::CopiedErrorBox(
            windowTitle().toStdU16String(), message_->toPlainText().toStdU16String())));
    }

    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

  private:
    QTextEdit* message_;
};

QAccessibleInterface* ErrorBoxAccessibility(const QString&, QObject* object) {
    if (auto* box = dynamic_cast<ErrorDialog*>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

int ErrorBoxMessagesLaidOut() {
    return messagesLaidOut;
}

void InstallErrorBoxAccessibility() {
    QAccessible::installFactory(ErrorBoxAccessibility);
}

void ShowErrorBox(QWidget* owner, const QString& title, const QString& text) {
    ErrorDialog box(owner, title, text);
    box.exec();
}
