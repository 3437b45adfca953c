#include "Unit38.h"

#include <QTimer>

#include "Application.h"
#include "Design.h"
#include "TImage.h"
#include "Unit40.h"
#include "window_rules.h"

TForm38* Form38 = nullptr;

namespace {

std::u16string TextOf(const QLineEdit* field) {
    return field->text().toStdU16String();
}

// Shows a result from its first character: the leading digits matter most.
void ShowResult(QLineEdit* field, const halvex::FieldText& text) {
    field->setText(QString::fromStdU16String(text));
    field->setCursorPosition(0);
}

}  // namespace

TForm38::TForm38(QWidget* parent) : QWidget(parent) {
    BuildFromDesign(this, [this] { setupUi(this); });
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(size());
}

void TForm38::paintEvent(QPaintEvent*) {
    if (startedUp_) return;
    startedUp_ = true;
    // Runs once the first frame is on screen: none of it needs to delay that frame.
    QTimer::singleShot(0, this, [this] {
        Guard([this] {
            // The title-bar and taskbar icon, which the worked-example window takes from its
            // owner.
            setWindowIcon(QPixmap::fromImage(LoadJpeg(QStringLiteral(":/assets/window-icon.jpg"))));
            Application->FollowRegionalSettings();
        });
    });
}

QLineEdit* TForm38::Field(std::string_view name) const {
    return findChild<QLineEdit*>(QLatin1String(name.data(), qsizetype(name.size())),
                                 Qt::FindDirectChildrenOnly);
}

void TForm38::Calculate(std::string_view button) {
    Guard([&] {
        const halvex::Calculation& calculation = halvex::CalculationOf(button);
        const auto textOf = [this](std::string_view field) { return TextOf(Field(field)); };
        ShowResult(Field(calculation.result),
                   halvex::Calculate(calculation, textOf, halvex::FormatSettings));
    });
}

void TForm38::Button1Click() {
    Calculate("Button1");
}
void TForm38::Button2Click() {
    Calculate("Button2");
}
void TForm38::Button3Click() {
    Calculate("Button3");
}
void TForm38::Button4Click() {
    Calculate("Button4");
}
void TForm38::Button5Click() {
    Calculate("Button5");
}
void TForm38::Button6Click() {
    Calculate("Button6");
}

void TForm38::Button7Click() {
    for (std::string_view field : halvex::kClearedFields) Field(field)->clear();
}

void TForm38::Button8Click() {
    Guard([this] {
        if (!Form40) Form40 = new TForm40(this);
        Form40->ShowInFront();
    });
}

void TForm38::Button9Click() {
    Calculate("Button9");
}
