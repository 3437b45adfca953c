// The main calculator window: its events mapped to the window rules.
#include "Unit38.h"

#include <QIcon>
#include <QShortcut>
#include <QTimer>

#include "Application.h"
#include "Design.h"
#include "FieldClipboard.h"
#include "Unit38_rules.h"
#include "Unit40.h"

TForm38* Form38 = nullptr;

TForm38::TForm38(QWidget* parent) : TForm38Handlers(parent) {
    BuildFromDesign(this, design::TForm38::kWindow, design::TForm38::kControls,
                    [this] { setupUi(this); });
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    CopyFieldsWhole(this);
    // Ctrl+Q quits, as on the desktops' other programs.
    connect(new QShortcut(QKeySequence::Quit, this), &QShortcut::activated, this, &QWidget::close);
}

void TForm38::paintEvent(QPaintEvent*) {
    if (startedUp_) return;
    startedUp_ = true;
    QTimer::singleShot(0, this, [this] { Guard([this] { AfterFirstFrame(); }); });
}

// None of this needs to delay the first frame: the title-bar and taskbar icon (which the
// worked-example window takes from its owner), and following the desktop's regional settings.
void TForm38::AfterFirstFrame() {
    // The icon is still part of the start: a display lost while it is set gets the start's one
    // line, not the icon's warning and Qt's line after it.
    // The launcher's rounded icon with its transparent corners, at each size a title bar or a
    // task switcher asks for.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/assets/icons/halvex-%1.png").arg(size));
    setWindowIcon(icon);
    Q_EMIT FirstFrameShown();
    Application->FollowRegionalSettings();
}

void TForm38::Handle(std::string_view control) {
    Guard([&] { halvex::Press(control, *this, halvex::FormatSettings); });
}

QLineEdit* TForm38::Field(std::string_view name) const {
    return findChild<QLineEdit*>(QLatin1String(name.data(), qsizetype(name.size())),
                                 Qt::FindDirectChildrenOnly);
}

std::u16string TForm38::Text(std::string_view field) const {
    return Field(field)->text().toStdU16String();
}

void TForm38::SetText(std::string_view field, const std::u16string& text) {
    QLineEdit* edit = Field(field);
    edit->setText(QString::fromStdU16String(text));
    edit->setCursorPosition(0);
}

void TForm38::ShowExample() {
    if (!Form40) Form40 = new TForm40(this);
    Form40->ShowInFront();
}
