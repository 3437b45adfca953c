// The window base: builds a form from its design (the .ui file) and completes what a design
// cannot say by itself.
#pragma once

#include <functional>

class QWidget;

// Builds a form with its setupUi and completes it:
// - font sizes: the designs give character heights in pixels, which a .ui font cannot hold,
//   so a control carries its height as the "fontPixelSize" property; controls without one
//   take the form's;
// - font families: one that is not installed is replaced by its registered stand-in;
// - frames: a control with a design colour of its own is still framed in the desktop's
//   colours, not in those derived from the form's background;
// - text fields show the beginning of their text once they lose the focus.
// Sizes and stand-ins are applied the moment setupUi sets them, because a text field loads its
// font as soon as it gets one: applied afterwards, every field would first load fonts it never
// shows (a size the design does not use, a family that is not installed).
void BuildFromDesign(QWidget* form, const std::function<void()>& setupUi);
