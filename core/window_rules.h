// The main window as every front end shows it, whatever its toolkit: what each button does,
// which fields a calculation reads and writes, what Clear empties and the text of a failure. A
// front end maps its events to Press and ErrorText and writes the texts back.
#pragma once

#include <array>
#include <exception>
#include <string_view>

#include "level_formulas.h"

namespace halvex {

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

}  // namespace halvex
