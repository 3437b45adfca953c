// Colours: the colour rule every front end follows (design/colour_rule.h), in the desktop's
// colours, as GDI paints them.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "colour_rule.h"

// The desktop's colour scheme now: it changes while the program runs.
design::SystemColours DesktopColours();
COLORREF Ref(const design::Rgb& c);
// Sets a device context's text and background colours to a pair, and gives the brush that
// fills with the background (kept for the life of the process: there are a handful).
HBRUSH Apply(HDC dc, const design::Pair& colours);
HBRUSH BrushOf(const design::Rgb& c);

// Draws a push button of a design's window in the colours the rule gives it, where they are
// not the desktop's button colours (a themed button draws its caption in the theme's colour);
// answers NM_CUSTOMDRAW. focusInset: how far inside its edge the focus rectangle is drawn.
LRESULT DrawButton(NMCUSTOMDRAW& draw, const design::Control* c, const design::Window& window,
                   int focusInset);
