// The window base: builds a form from its design (the .ui file) and completes what a design
// cannot say by itself.
#pragma once

#include <functional>
#include <span>

#include "colour_rule.h"

class QWidget;

// Builds a form with its setupUi and completes it:
// - font sizes: the designs give character heights in pixels, which a .ui font cannot hold,
//   so a control carries its height as the "fontPixelSize" property; controls without one
//   take the form's;
// - font families: one that is not installed is replaced by its registered stand-in;
// - colours: the colour rule (design/colour_rule.h) gives each control the design's colours or
//   the desktop's, never a mix, and again whenever the desktop's palette changes; frames and
//   highlights stay the desktop's;
// - text fields show the beginning of their text once they lose the focus.
// Sizes and stand-ins are applied the moment setupUi sets them, because a text field loads its
// font as soon as it gets one: applied afterwards, every field would first load fonts it never
// shows (a size the design does not use, a family that is not installed).
void BuildFromDesign(QWidget* form, const design::Window& window,
                     std::span<const design::Control> controls,
                     const std::function<void()>& setupUi);
