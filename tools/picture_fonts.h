// The fonts the picture generator draws in.
#pragma once

#include <QFont>
#include <QString>

// Registers Tahoma from fonts-wine for the drawings; throws when it is missing.
void LoadPictureFonts();
QFont Font(int pixels, bool bold, const QString& family = QStringLiteral("Tahoma"));
