// Which colours a control of a window shows, whatever its toolkit: the design's or the system's,
// never a mix, so that text is always drawn on the background it was chosen for.
// - In a light scheme: the design's text colours, fields on the design's white.
// - In a dark scheme the system's pairs for fields and buttons (their light design backgrounds
//   are the scheme's now); labels keep the design's colours on the design's window.
// - In high contrast: the system's colours everywhere.
#pragma once

#include "design_data.h"

namespace design {

struct Rgb {
    unsigned char red, green, blue;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

struct Pair {
    Rgb text, background;
    friend constexpr bool operator==(const Pair&, const Pair&) = default;
};

// The desktop's colour scheme: its text on the window face, on fields and on buttons.
struct SystemColours {
    Pair window, field, button;
    bool highContrast;
};

// What a colour is painted for: a window's own background, a label on it, a field, a button.
enum class Surface { Window, Label, Field, Button };

// The white the design's fields are made for.
inline constexpr Rgb kDesignFieldBackground = {255, 255, 255};

constexpr bool Light(const Rgb& c) {
    return c.red * 299 + c.green * 587 + c.blue * 114 > 128 * 1000;
}

constexpr Rgb RgbOf(const Colour& c) {
    return {c.red, c.green, c.blue};
}

// The colours to paint a surface with; `control` is null for the window itself.
constexpr Pair ColoursToPaint(Surface surface, const Control* control, const Window& window,
                              const SystemColours& system) {
    const bool designed = control && control->colour.set && !system.highContrast;
    switch (surface) {
        case Surface::Field:
            return designed && Light(system.field.background)
                       ? Pair{RgbOf(control->colour), kDesignFieldBackground}
                       : system.field;
        case Surface::Button:
            return designed && Light(system.button.background)
                       ? Pair{RgbOf(control->colour), system.button.background}
                       : system.button;
        case Surface::Window:
        case Surface::Label:
            break;
    }
    if (system.highContrast || !window.background.set) return system.window;
    // On the design's window: the control's text colour, the window's by default.
    const Colour& text = control && control->colour.set ? control->colour : window.colour;
    return {text.set ? RgbOf(text) : Rgb{0, 0, 0}, RgbOf(window.background)};
}

}  // namespace design
