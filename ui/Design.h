// What the window designs (the .ui files) cannot say by themselves, and where their fonts
// come from on Debian.
#pragma once

#include <functional>

class QWidget;

// Tahoma, from fonts-wine: installed outside fontconfig's folders, so registered by hand.
inline constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                               "/usr/share/wine/fonts/tahomabd.ttf"};

// The design's fonts for Qt: fontconfig's configuration with the Tahoma files added and, where
// Arial Rounded MT Bold is not installed (it is not free), Comfortaa (fonts-comfortaa) standing
// in as a rounded face. Reading the configuration and the font files is a good part of the
// start and needs no display, so StartLoadingFonts does it on a thread of its own while Qt
// connects to the display; UseDesignFonts, called once the application object exists, waits
// for it and hands the configuration to Qt before Qt first needs a font.
void StartLoadingFonts();
void UseDesignFonts();

// Builds a form with its setupUi and completes it:
// - font sizes: the designs give character heights in pixels, which a .ui font cannot hold,
//   so a control carries its height as the "fontPixelSize" property; controls without one
//   take the form's;
// - font families: one that is not installed is replaced by its registered stand-in;
// - frames: a control with a design colour of its own is still framed in the desktop's
//   colours, not in those derived from the form's background.
// Sizes and stand-ins are applied the moment setupUi sets them, because a text field loads its
// font as soon as it gets one: applied afterwards, every field would first load fonts it never
// shows (a size the design does not use, a family that is not installed).
void BuildFromDesign(QWidget* form, const std::function<void()>& setupUi);
