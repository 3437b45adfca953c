// The shape of a window design as design_table writes it from a Qt Designer (.ui) file,
// for code that builds windows without Qt: positions, sizes, captions, fonts, colours,
// pictures, tab order and handler bindings. Every value is already resolved against the
// window's own (a control's font and colours are what it shows, not what it overrides).
#pragma once

#include <string>
#include <string_view>

namespace design {

// An RGB colour; an unset one is the desktop's.
struct Colour {
    bool set;
    unsigned char red, green, blue;
};

// A font by character height in pixels at 96 pixels per inch.
struct Font {
    const char* family;
    bool bold;
    int pixels;
};

// A result field is a field that shows a result too long for it as cut: shortened around its
// exponent, or faded at its edge (TResultEdit, core/shown_result.h).
enum class Kind { Label, Field, ResultField, Button, Picture };

// Whether a control of this kind takes the keyboard focus: fields and buttons.
constexpr bool TakesFocus(Kind kind) {
    return kind == Kind::Field || kind == Kind::ResultField || kind == Kind::Button;
}

struct Control {
    Kind kind;
    const char* name;
    int x, y, width, height;  // in the window's client area at 96 pixels per inch
    const char* text;         // caption, UTF-8
    Font font;
    Colour colour;                      // text colour
    const char* picture;                // a file of assets/, for pictures
    const char* accessibleName;         // what screen readers call it; "" for its caption
    const char* accessibleDescription;  // what screen readers say of it besides
};

// A picture's file as drawn at `scale` screen pixels per design pixel: at 2, money-bag@2x.jpg
// for money-bag.jpg.
inline std::string PictureAt(std::string_view file, int scale) {
    std::string at(file);
    if (scale > 1) at.insert(at.rfind('.'), "@" + std::to_string(scale) + "x");
    return at;
}

// A signal of one control bound to a slot of another, or of the window.
struct Connection {
    const char* sender;
    const char* signal;
    const char* receiver;
    const char* slot;
};

// Where a window's design binds a signal of a control, or null; `connections` ends with a
// connection without a sender.
inline const Connection* ConnectionOf(const Connection* connections, std::string_view sender,
                                      std::string_view signal) {
    for (const Connection* c = connections; c->sender; ++c) {
        if (c->sender == sender && c->signal == signal) return c;
    }
    return nullptr;
}

struct Window {
    const char* title;
    int width, height;  // client area
    Font font;
    Colour colour;      // text colour
    Colour background;  // unset: the desktop's button-face colour
};

}  // namespace design
