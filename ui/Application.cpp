#include "Application.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "Design.h"
#include "RegionalSettings.h"
#include "number_text.h"

TApplication* Application = nullptr;

namespace {

// Arial Rounded MT Bold is not free; Comfortaa (fonts-comfortaa) stands in as a rounded face.
void LoadFonts() {
    for (const char* file : kTahomaFiles) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    QFont::insertSubstitution(QStringLiteral("Arial Rounded MT Bold"), QStringLiteral("Comfortaa"));
}

QString MessageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const halvex::Exception& e) {
        return QString::fromStdU16String(e.Message());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

// The error box: stop icon, the message as plain text, one OK button. Unlike a plain message
// box it keeps a very long message (a pasted field text) inside the screen, scrolling it.
class ErrorBox : public QDialog {
  public:
    ErrorBox(QWidget* owner, const QString& title, const QString& text) : QDialog(owner) {
        setObjectName(QStringLiteral("ErrorBox"));
        setWindowTitle(title);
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

        auto* message = new QPlainTextEdit(this);
        message->setObjectName(QStringLiteral("Message"));
        message->setPlainText(text);
        message->setReadOnly(true);
        message->setFrameShape(QFrame::NoFrame);
        message->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        message->viewport()->setAutoFillBackground(false);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        message->setFocusPolicy(Qt::NoFocus);

        // As wide as the text up to a readable measure, as high as its lines up to half the
        // screen; measuring more text than can fill that would only cost time.
        const QRect screen =
            (owner ? owner->screen() : QApplication::primaryScreen())->availableGeometry();
        const QFontMetrics metrics(message->font());
        const int margins = 2 * int(message->document()->documentMargin()) + 4;
        const int width = std::min(metrics.horizontalAdvance(text.left(2000)) + margins,
                                   std::min(520, screen.width() * 2 / 3));
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width - margins, 1 << 20),
                                                  Qt::TextWrapAnywhere, text.left(20000));
        const int height = std::min(bounds.height() + margins, screen.height() / 2);
        message->setFixedSize(std::max(width, 160),
                              std::max(height, metrics.lineSpacing() + margins));

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        buttons->button(QDialogButtonBox::Ok)->setFocus();
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

        auto* row = new QHBoxLayout;
        row->addWidget(icon);
        row->addWidget(message);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
};

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    Q_INIT_RESOURCE(assets);  // the pictures live in a static library
    title_ = TitleFromFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    setApplicationName(title_);
    setApplicationVersion(QStringLiteral(HALVEX_VERSION));
    LoadFonts();
    regionalSettings_ = new RegionalSettings(this);
}

void TApplication::FollowRegionalSettings() {
    regionalSettings_->Follow();
}

TApplication::~TApplication() {
    Application = nullptr;
}

QString TApplication::TitleFromFileName(const QString& fileName) {
    const QString name = fileName.section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::WithFullStop(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowException(std::exception_ptr failure) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QPointer<QWidget> focus = focusWidget();
    QPointer<QWidget> owner = activeWindow();
    ErrorBox box(owner, title_, WithFullStop(MessageOf(failure)));
    box.exec();
    if (owner) owner->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}
