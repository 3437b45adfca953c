// The start-up yardstick: the main window's 41 controls (labels, fields, buttons) at their
// design places and sizes, as plain Qt widgets in the default font and colours, with no
// pictures. The controls and captions are read from the embedded design file, so the
// yardstick follows the design.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QXmlStreamReader>

#include "unit38_ui.h"  // kUnit38Ui: the bytes of ui/Unit38.ui

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(804, 497);

    QXmlStreamReader design(QByteArray::fromRawData(kUnit38Ui, sizeof kUnit38Ui));
    QWidget* control = nullptr;
    while (!design.atEnd()) {
        if (design.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = design.name();
        if (name == u"widget") {
            const auto kind = design.attributes().value(QLatin1String("class"));
            control = kind == u"QLabel"        ? new QLabel(&window)
                      : kind == u"QLineEdit"   ? static_cast<QWidget*>(new QLineEdit(&window))
                      : kind == u"QPushButton" ? new QPushButton(&window)
                                               : nullptr;
        } else if (control && name == u"rect") {
            int r[4] = {};
            for (int& v : r) {
                design.readNextStartElement();
                v = design.readElementText().toInt();
            }
            control->setGeometry(r[0], r[1], r[2], r[3]);
        } else if (control && name == u"property" &&
                   design.attributes().value(QLatin1String("name")) == u"text") {
            design.readNextStartElement();
            const QString text = design.readElementText();
            if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
            if (auto* button = qobject_cast<QPushButton*>(control)) button->setText(text);
        } else if (name == u"connections") {
            break;
        }
    }
    window.show();
    return app.exec();
}
