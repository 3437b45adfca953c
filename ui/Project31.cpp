// Halvex: the application's entry.
#include <QMessageBox>
#include <exception>

#include "Application.h"
#include "Unit38.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        Form38 = new TForm38;
    } catch (const std::exception& e) {
        // A window that cannot be built (a picture that does not decode) ends the start.
        QMessageBox::critical(nullptr, application.Title(), QString::fromUtf8(e.what()));
        return 1;
    }
    Form38->setAttribute(Qt::WA_DeleteOnClose);
    Form38->show();
    return application.exec();
}
