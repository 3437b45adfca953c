// Shared by the picture generator's drawings.
#pragma once

#include <QFont>
#include <QImage>

// Registers Tahoma from fonts-wine for the drawings; throws when it is missing.
void LoadPictureFonts();
QFont Font(int pixels, bool bold, const QString& family = QStringLiteral("Tahoma"));

// The worked example of the method, 801 x 851 design pixels drawn at `scale` screen pixels
// each; columns 11-790 and rows 0-836 are shown.
QImage ExamplePicture(int scale = 1);
