// The yardstick for start-up time and memory: an empty 804 x 497 Qt window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(804, 497);
    window.show();
    return app.exec();
}
