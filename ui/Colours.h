// Colours: the colour rule every front end follows (design/colour_rule.h), in the desktop's
// colours and high contrast, as Qt paints them.
#pragma once

#include <QColor>
#include <span>

#include "colour_rule.h"

class QWidget;

design::Rgb RgbOf(const QColor& c);
QColor ColorOf(const design::Rgb& c);

// The desktop's colour scheme, as the application palette and the desktop's high-contrast
// setting have it now.
design::SystemColours DesktopColours();

// Paints the form and its controls by the colour rule: each control takes the design's colours
// or the desktop's, never a mix, and again whenever the desktop's palette, GNOME's high-contrast
// setting or the GTK theme changes; frames and highlights stay the desktop's.
void PaintByTheColourRule(QWidget* form, const design::Window& window,
                          std::span<const design::Control> controls);
