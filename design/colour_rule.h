// Which colours a control of a window shows, whatever its toolkit: the design's or the system's,
// never a mix, so that text is always drawn on the background it was chosen for.
// - In a light scheme: the design's text colours, fields on the design's white.
// - In a dark scheme the system's pairs for fields and buttons (their light design backgrounds
//   are the scheme's now); labels keep the design's colours on the design's window.
// - In high contrast: the system's colours everywhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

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

// The relative luminance of an sRGB colour (WCAG), from 0 to 1.
inline double Luminance(Rgb c) {
    const auto linear = [](unsigned char v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// The WCAG contrast ratio of two sRGB colours, from 1:1 to 21:1.
inline double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast the focus mark keeps with what it touches (WCAG's for such marks), and
// its width in pixels at 96 pixels per inch.
inline constexpr double kFocusMarkContrast = 3;
inline constexpr int kFocusMarkWidth = 2;

// The colours of the mark around the focused control, a band kFocusMarkWidth wide of each:
// `inner` touches the control's edge (the colours it may have), `outer` the window; one band where
// they are the same. The system's highlight where it stands out from both, else its window text,
// else black or white; where one side is light and the other dark (a dark scheme's field on the
// design's light window), black and white, each band standing out from its side by far, as the
// styles' shading of a control may differ from its palette.
struct FocusMarkColours {
    Rgb inner, outer;
};

inline FocusMarkColours FocusMarkColoursFor(std::initializer_list<Rgb> inside, Rgb outside,
                                            const SystemColours& system, Rgb highlight) {
    const Rgb black = {0, 0, 0}, white = {255, 255, 255};
    const auto within = [&](Rgb c) {
        double least = 21;
        for (const Rgb& side : inside) least = std::min(least, ContrastRatio(c, side));
        return least;
    };
    const auto least = [&](Rgb c) { return std::min(within(c), ContrastRatio(c, outside)); };
    for (const Rgb& c : {highlight, system.window.text, black, white}) {
        if (least(c) >= kFocusMarkContrast) return {c, c};
    }
    return {within(black) >= within(white) ? black : white,
            ContrastRatio(black, outside) >= ContrastRatio(white, outside) ? black : white};
}

}  // namespace design
