#include "Unit38.h"

#include <QTimer>

#include "Application.h"
#include "Design.h"
#include "TImage.h"
#include "Unit40.h"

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
    setupUi(this);
    ApplyDesign(this);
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

void TForm38::Calculate(halvex::TwoOperandLevel level, QLineEdit* first, QLineEdit* second,
                        QLineEdit* result) {
    Guard(
        [&] { ShowResult(result, level(TextOf(first), TextOf(second), halvex::FormatSettings)); });
}

void TForm38::Button1Click() {
    Calculate(halvex::BuyStop, Edit4, Edit5, Edit6);
}
void TForm38::Button2Click() {
    Calculate(halvex::BuyTakeProfit, Edit7, Edit8, Edit9);
}
void TForm38::Button3Click() {
    Calculate(halvex::BuyStopLoss, Edit10, Edit11, Edit12);
}
void TForm38::Button4Click() {
    Calculate(halvex::SellStop, Edit13, Edit14, Edit15);
}
void TForm38::Button5Click() {
    Calculate(halvex::SellTakeProfit, Edit16, Edit17, Edit18);
}
void TForm38::Button6Click() {
    Calculate(halvex::SellStopLoss, Edit19, Edit20, Edit21);
}

void TForm38::Button7Click() {
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{
             Edit1,  Edit2,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10, Edit11,
             Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit21}) {
        field->clear();
    }
}

void TForm38::Button8Click() {
    Guard([this] {
        if (!Form40) Form40 = new TForm40(this);
        Form40->ShowInFront();
    });
}

void TForm38::Button9Click() {
    Guard(
        [this] { ShowResult(Edit2, halvex::PriceToPips(TextOf(Edit1), halvex::FormatSettings)); });
}
