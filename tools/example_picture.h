// The worked example's picture, drawn from the core's own calculations.
#pragma once

#include <QImage>

// The worked example of the method, 801 x 851 design pixels drawn at `scale` screen pixels
// each; columns 11-790 and rows 0-836 are shown.
QImage ExamplePicture(int scale = 1);
