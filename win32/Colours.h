// Colours: the colour rule every front end follows (design/colour_rule.h), in the desktop's
// colours, as GDI paints them.
#pragma once

#include <windows.h>

#include "colour_rule.h"

// The desktop's colour scheme now: it changes while the program runs.
design::SystemColours DesktopColours();
COLORREF Ref(const design::Rgb& c);
// Sets a device context's text and background colours to a pair, and gives the brush that
// fills with the background (kept for the life of the process: there are a handful).
HBRUSH Apply(HDC dc, const design::Pair& colours);
HBRUSH BrushOf(const design::Rgb& c);
