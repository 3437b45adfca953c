// The order-level calculations behind the calculator's buttons.
//
// Each takes the texts of its input fields and returns the text for its result field. Every
// operand and every result passes through single precision, so results show its
// representation error (1.4728000164032 rather than 1.4728). Failures are thrown as
// EConvertError (a text that is not a number) or EOverflow (a value beyond single precision).
#pragma once

#include "number_text.h"

namespace halvex {

// The single-precision working values of a calculation: first operand, second operand
// (two-operand calculations only) and result. A value is replaced only once it has been
// stored successfully, so after a failure the earlier steps' values remain. An operation
// keeps them in the caller's record where one is passed, else in one of its own.
struct TWorkingValues {
    float a = 0;
    float b = 0;
    float c = 0;
};

// The shape of a calculation: (first text, second text, settings) -> result; a one-operand
// calculation ignores its second text.
using TwoOperandLevel = FieldText (*)(std::u16string_view, std::u16string_view,
                                      const TFormatSettings&, TWorkingValues*);

// price + pips * 2
FieldText BuyStop(std::u16string_view price, std::u16string_view pips,
                  const TFormatSettings& settings, TWorkingValues* working = nullptr);
// buy-stop level + value * 100
FieldText BuyTakeProfit(std::u16string_view level, std::u16string_view value,
                        const TFormatSettings& settings, TWorkingValues* working = nullptr);
// open price - pips * 2
FieldText BuyStopLoss(std::u16string_view openPrice, std::u16string_view pips,
                      const TFormatSettings& settings, TWorkingValues* working = nullptr);
// price - pips * 2
FieldText SellStop(std::u16string_view price, std::u16string_view pips,
                   const TFormatSettings& settings, TWorkingValues* working = nullptr);
// sell-stop level - value * 100
FieldText SellTakeProfit(std::u16string_view level, std::u16string_view value,
                         const TFormatSettings& settings, TWorkingValues* working = nullptr);
// open price + pips * 2
FieldText SellStopLoss(std::u16string_view openPrice, std::u16string_view pips,
                       const TFormatSettings& settings, TWorkingValues* working = nullptr);
// price * 10
FieldText PriceToPips(std::u16string_view price, const TFormatSettings& settings,
                      TWorkingValues* working = nullptr);

}  // namespace halvex
