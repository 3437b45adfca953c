// The rules every front end of the calculator follows, whatever its toolkit: the application
// title, how a failure's message is shown, and which fields each button reads and writes.
#pragma once

#include <string_view>

#include "level_formulas.h"

namespace halvex {

// The executable's file name (without its folder) up to its first '.', every character after
// the first lowercased: PROJECT31.EXE gives Project31, level.calc.exe gives level.
std::u16string TitleFromFileName(std::u16string_view fileName);

// A message as the error box shows it: with a full stop appended when its last character's
// code is above that of the full stop.
std::u16string WithFullStop(std::u16string_view message);

// One calculation button: the operation it runs on the texts of its input fields and the field
// that receives the result. One-operand calculations have no second field.
struct Calculation {
    std::string_view button;
    TwoOperandLevel level;
    std::string_view first, second, result;
};

inline constexpr Calculation kCalculations[] = {
    {"Button1", BuyStop, "Edit4", "Edit5", "Edit6"},
    {"Button2", BuyTakeProfit, "Edit7", "Edit8", "Edit9"},
    {"Button3", BuyStopLoss, "Edit10", "Edit11", "Edit12"},
    {"Button4", SellStop, "Edit13", "Edit14", "Edit15"},
    {"Button5", SellTakeProfit, "Edit16", "Edit17", "Edit18"},
    {"Button6", SellStopLoss, "Edit19", "Edit20", "Edit21"},
    {"Button9",
     [](std::u16string_view price, std::u16string_view, const TFormatSettings& settings) {
         return PriceToPips(price, settings);
     },
     "Edit1", "", "Edit2"},
};

// The calculation of a button; throws std::out_of_range for a button that has none.
const Calculation& CalculationOf(std::string_view button);

// Runs a calculation on its fields' texts, read through textOf(field name), and returns the
// result field's new text. Throws the operation's failure; nothing is written then.
template <class TextOf>
FieldText Calculate(const Calculation& calculation, TextOf&& textOf,
                    const TFormatSettings& settings) {
    const std::u16string first = textOf(calculation.first);
    const std::u16string second = calculation.second.empty() ? u"" : textOf(calculation.second);
    return calculation.level(first, second, settings);
}

// A result as a field too narrow for it shows it: its beginning, an ellipsis and its exponent
// when it has one ("9.99…E-5"), so that a cut result never passes for a whole one. Takes the
// longest beginning for which fits(shown text) holds, at least one character.
template <class Fits>
std::u16string ShortenedResult(std::u16string_view text, Fits&& fits) {
    if (fits(text)) return std::u16string(text);
    const size_t e = text.rfind(u'E');
    const std::u16string_view exponent = e != 0 && e != text.npos ? text.substr(e) : u"";
    const std::u16string_view digits = text.substr(0, text.size() - exponent.size());
    const auto cut = [&](size_t head) {
        return std::u16string(digits.substr(0, head)) + u'\u2026' + std::u16string(exponent);
    };
    size_t low = 1, high = digits.size();  // fits(cut(low)) or low == 1
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (fits(cut(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return cut(low);
}

// The fields Clear empties, in the order it empties them.
inline constexpr std::string_view kClearedFields[] = {
    "Edit1",  "Edit2",  "Edit4",  "Edit5",  "Edit6",  "Edit7",  "Edit8",
    "Edit9",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
    "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"};

}  // namespace halvex
