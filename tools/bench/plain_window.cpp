// The start-up yardstick: the main window's 41 controls (labels, fields, buttons) at their
// design places and sizes, as plain Qt widgets in the default font and colours, with no
// pictures. The table of controls is generated from design/Unit38.ui when the yardstick is built.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Unit38_design.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(804, 497);
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.kind == design::Kind::Picture) continue;
        const QString text = QString::fromUtf8(c.text);
        QWidget* control = c.kind == design::Kind::Label ? new QLabel(text, &window)
                           : c.kind == design::Kind::Field || c.kind == design::Kind::ResultField
                               ? new QLineEdit(&window)
                               : static_cast<QWidget*>(new QPushButton(text, &window));
        control->setGeometry(c.x, c.y, c.width, c.height);
    }
    window.show();
    return app.exec();
}
