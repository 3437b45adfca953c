// The focus mark: a frame around the focused field or button that a keyboard user finds at a
// glance, in colours that stand out from the control and the window.
#pragma once

#include <span>

#include "colour_rule.h"

class QWidget;

// Marks the focused field or button of the form, following the focus, for the form's life.
void MarkTheFocus(QWidget* form, const design::Window& window,
                  std::span<const design::Control> controls);
