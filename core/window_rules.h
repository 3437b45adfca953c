// The main window as every front end shows it, whatever its toolkit: what each button does,
// which fields a calculation reads and writes, what Clear empties, the text of a failure, the
// application title, and how a cut result shows. A front end maps its events to Press and
// ErrorText and writes the texts back.
#pragma once

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "level_formulas.h"

namespace halvex {

// The executable's file name (without its folder) up to its first '.', every character after
// the first lowercased: PROJECT31.EXE gives Project31, level.calc.exe gives level.
std::u16string TitleFromFileName(std::u16string_view fileName);

// A message as the error box shows it: with a full stop appended when its last character's
// code is above that of the full stop.
std::u16string WithFullStop(std::u16string_view message);

// What a button of the main window does.
enum class ButtonAction { Calculate, Clear, ShowExample };

// One button of the main window. A calculation runs its operation on the texts of its input
// fields and writes the result field; one-operand calculations have no second field.
struct Button {
    std::string_view button;
    ButtonAction action;
    TwoOperandLevel level = nullptr;
    std::string_view first = {}, second = {}, result = {};
};

// Every button of the main window, its calculation rows first, in the order Clear empties their
// fields. A button that is not here does nothing.
inline constexpr Button kButtons[] = {
    {"Button9", ButtonAction::Calculate,
     [](std::u16string_view price, std::u16string_view, const TFormatSettings& settings,
        TWorkingValues* working) { return PriceToPips(price, settings, working); },
     "Edit1", "", "Edit2"},
    {"Button1", ButtonAction::Calculate, BuyStop, "Edit4", "Edit5", "Edit6"},
    {"Button2", ButtonAction::Calculate, BuyTakeProfit, "Edit7", "Edit8", "Edit9"},
    {"Button3", ButtonAction::Calculate, BuyStopLoss, "Edit10", "Edit11", "Edit12"},
    {"Button4", ButtonAction::Calculate, SellStop, "Edit13", "Edit14", "Edit15"},
    {"Button5", ButtonAction::Calculate, SellTakeProfit, "Edit16", "Edit17", "Edit18"},
    {"Button6", ButtonAction::Calculate, SellStopLoss, "Edit19", "Edit20", "Edit21"},
    {"Button7", ButtonAction::Clear},
    {"Button8", ButtonAction::ShowExample},
};

// The button of this name, or null.
const Button* ButtonOf(std::string_view button);

// The fields Clear empties, in the order it empties them: every field of a calculation row.
inline constexpr auto kClearedFields = [] {
    constexpr auto count = [] {
        size_t n = 0;
        for (const Button& c : kButtons) {
            for (std::string_view field : {c.first, c.second, c.result}) n += !field.empty();
        }
        return n;
    }();
    std::array<std::string_view, count> fields{};
    size_t n = 0;
    for (const Button& c : kButtons) {
        for (std::string_view field : {c.first, c.second, c.result}) {
            if (!field.empty()) fields[n++] = field;
        }
    }
    return fields;
}();

// Runs a calculation on its fields' texts, read through textOf(field name), and returns the
// result field's new text. Throws the operation's failure; nothing is written then.
template <class TextOf>
FieldText Calculate(const Button& calculation, TextOf&& textOf, const TFormatSettings& settings) {
    const std::u16string first = textOf(calculation.first);
    const std::u16string second = calculation.second.empty() ? u"" : textOf(calculation.second);
    return calculation.level(first, second, settings, nullptr);
}

// The main window as its front end shows it: the texts of its fields by design name, and the
// worked-example window.
class MainWindowView {
  public:
    virtual std::u16string Text(std::string_view field) const = 0;
    // Shows a text in a field from its first character: the leading digits matter most.
    virtual void SetText(std::string_view field, const std::u16string& text) = 0;
    // Opens the worked-example window, or brings it to the front.
    virtual void ShowExample() = 0;

  protected:
    ~MainWindowView() = default;
};

// What a click on a control of the main window does, under these settings: a calculation button
// writes its result field, Clear empties the fields, the example button opens its window; any
// other control does nothing. Throws a calculation's failure; no field changes then.
void Press(std::string_view control, MainWindowView& window, const TFormatSettings& settings);

// The error box's text for a failure that left an event handler: its message with the full
// stop rule applied (a failure without a message of its own gets a general one).
std::u16string ErrorText(std::exception_ptr failure);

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
//   the front end fades out the character the edge cuts (WholeCharacters tells where it starts),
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
// fits(text) tells whether a text fits the field, fills(beginning) whether whole characters
// reach so near its edge that a fade over the rest could not be seen; no more than `visible`
// characters can show, and no longer texts are measured.
struct ShownResult {
    bool cut = false;
    std::u16string shown;
    size_t fadeFrom = std::u16string::npos;
};

template <class Fits, class Fills>
ShownResult ShownResultOf(std::u16string_view text, Fits&& fits, Fills&& fills,
                          size_t visible = std::u16string_view::npos) {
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
