// The application's palette under an inverse high-contrast theme.
#pragma once

class GtkTheme;

// While `theme` is an inverse one (white on black) and Qt's palette stays light, where Qt does
// not take its colours from GTK, every window takes a white-on-black palette: the calculator's,
// and the error box, the tooltips and the context menus too. The desktop's palette is given
// back when the theme changes again.
void FollowInverseTheme(const GtkTheme& theme);
