// How a result too long for its field shows, decided here for every front end: shortened
// around its exponent, or cut at the field's edge and faded, so that a cut result never passes
// for a whole one and shows as many leading digits as it can.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace halvex {

// The longest beginning of text for which fits(beginning) holds, from `least` characters up;
// its length.
template <class Fits>
size_t LongestFitting(size_t least, size_t most, Fits&& fits) {
    size_t low = least, high = most;  // fits(low) or low == least
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// A result as a field too narrow for it shows it, so that a cut result never passes for a
// whole one and shows as many leading digits as it can:
// - without an exponent, the text itself, drawn from its beginning and cut at the field's edge:
//   the front end fades out the character the edge cuts (FadedFrom tells where it starts),
//   so the field shows every digit a plain field would;
// - with one, its beginning (at least one digit, a sign not counted), an ellipsis and the
//   exponent ("9.99…E-5", "-9…E30"): the longest beginning for which fits(shown text) holds,
//   less a separator it would end in ("9…E-5", not "9.…E-5").
// No more than `visible` characters can show (a field's width in pixels, say, as no glyph is
// narrower than one): longer texts and beginnings are never measured.
template <class Fits>
std::u16string ShortenedResult(std::u16string_view text, Fits&& fits,
                               size_t visible = std::u16string_view::npos) {
    const size_t e = text.rfind(u'E');
    if (e == 0 || e == text.npos || (text.size() <= visible && fits(text)))
        return std::u16string(text);
    const std::u16string_view exponent = text.substr(e), digits = text.substr(0, e);
    const auto cut = [&](size_t head) {
        return std::u16string(digits.substr(0, head)) + u'\u2026' + std::u16string(exponent);
    };
    const size_t least = std::min(digits.size(), size_t(digits.starts_with(u'-') ? 2 : 1));
    size_t head = LongestFitting(least, std::max(least, std::min(digits.size(), visible)),
                                 [&](size_t head) { return fits(cut(head)); });
    // A beginning that ends in the separator reads as four dots beside the ellipsis.
    if (head > least && !(digits[head - 1] >= u'0' && digits[head - 1] <= u'9')) --head;
    return cut(head);
}

// How many leading characters of a text fit whole.
template <class Fits>
size_t WholeCharacters(std::u16string_view text, Fits&& fits) {
    return LongestFitting(0, text.size(), [&](size_t head) { return fits(text.substr(0, head)); });
}

// The narrowest fade that can be seen, in pixels at 96 pixels per inch: where less of a cut
// character would show, FadedFrom fades the last whole one.
inline constexpr int kSmallestFade = 3;

// Where the fading of a text cut at the field's edge begins: at the character the edge cuts,
// or, where the edge falls between two characters (fills(beginning): the whole characters
// reach the edge, or so nearly that a fade over the rest could not be seen), at the last whole
// one, so that a cut text never looks whole. The text's length when it is not cut.
template <class Fits, class Fills>
size_t FadedFrom(std::u16string_view text, Fits&& fits, Fills&& fills) {
    const size_t whole = WholeCharacters(text, fits);
    return whole > 0 && whole < text.size() && fills(text.substr(0, whole)) ? whole - 1 : whole;
}

// How a result field shows a result while it does not have the focus, decided here for every
// front end: `shown`, drawn from the field's beginning and clipped at its edge, faded out from
// its character `fadeFrom` to the edge (npos: nothing fades). Not cut: the text itself. Cut:
// - with an exponent, the longest shortened form that fits ("9.99…E-5"), not faded;
// - without one, the text (as much as can show), faded from the character the edge cuts;
// - with an exponent where even the shortest form ("-1…E-30") does not fit, that form cut and
//   faded like any other, so that a cut exponent ("E-3" of "E-30") never looks whole.
struct ShownResult {
    bool cut = false;
    std::u16string shown;
    size_t fadeFrom = std::u16string::npos;
};

// The result field's way of showing `text`: width(text) is a text's width in the field's font,
// in the pixels of `room`, the width the field has for text; smallestFade is the narrowest fade
// that can be seen in those pixels. No glyph is narrower than a pixel, so no more characters
// than the room has pixels can show, and no longer text is ever measured: a pasted text of any
// length costs what a short one costs.
template <class Width>
ShownResult ShownResultOf(std::u16string_view text, Width&& width, double room,
                          double smallestFade) {
    const size_t visible = room > 0 ? size_t(room) : 0;
    const auto fits = [&](std::u16string_view t) { return double(width(t)) <= room; };
    const auto fills = [&](std::u16string_view head) {
        return double(width(head)) > room - smallestFade;
    };
    if (text.size() <= visible && fits(text)) return {false, std::u16string(text)};
    std::u16string shortened = ShortenedResult(text, fits, visible);
    const bool exponent = shortened != text;
    if (exponent && fits(shortened)) return {true, std::move(shortened)};
    const std::u16string_view cut = exponent ? std::u16string_view(shortened) : text;
    std::u16string seen(cut.substr(0, visible < cut.size() ? visible + 1 : cut.size()));
    const size_t from = FadedFrom(seen, fits, fills);
    return {true, std::move(seen), from};
}

}  // namespace halvex
