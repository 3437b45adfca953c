/*
 * Registers both Tahoma files with Qt's application fonts, throwing at the first that fails to
 * load, and builds fonts whose size is in pixels, not points.
 */
#include "picture_fonts.h"

#include <QFontDatabase>
#include <stdexcept>
#include <string>

#include "debian_fonts.h"

void LoadPictureFonts() {
    for (const char* file : kTahomaFiles) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
            throw std::runtime_error(std::string("cannot load the font ") + file + " (fonts-wine)");
        }
    }
}

QFont Font(int pixels, bool bold, const QString& family) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
