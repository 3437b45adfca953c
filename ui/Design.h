// What the window designs (the .ui files) cannot say by themselves, and where their fonts
// come from on Debian.
#pragma once

class QWidget;

// Tahoma, from fonts-wine: installed outside fontconfig's folders, so registered by hand.
inline constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                               "/usr/share/wine/fonts/tahomabd.ttf"};

// Completes a form built by setupUi:
// - font sizes: the designs give character heights in pixels, which a .ui font cannot hold,
//   so a control carries its height as the "fontPixelSize" property; controls without one
//   take the form's;
// - font families: one that is not installed is replaced by its registered stand-in;
// - frames: a control with a design colour of its own is still framed in the desktop's
//   colours, not in those derived from the form's background.
void ApplyDesign(QWidget* form);
