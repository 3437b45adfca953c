#include "level_formulas.h"

#include "texts.h"

namespace halvex {

namespace {

// Rounds to single precision (nearest, ties to even) into `slot`. A value that rounds beyond
// the largest finite single is an overflow and leaves `slot` as it was; values below the
// single range quietly become subnormal or zero.
void Store(Extended value, float& slot) {
    float rounded;
    if (!value.ToFloat(rounded)) throw EOverflow(std::u16string(texts::kOverflow));
    slot = rounded;
}

// a := first; b := second; c := a + sign * b * factor. Each text is converted and stored
// before the next one is looked at.
FieldText TwoOperand(std::u16string_view first, std::u16string_view second, int sign, float factor,
                     const TFormatSettings& settings, TWorkingValues* working) {
    TWorkingValues own;
    TWorkingValues& w = working ? *working : own;
    Store(StrToFloat(first, settings), w.a);
    Store(StrToFloat(second, settings), w.b);
    const Extended product = Extended(w.b) * Extended(factor);  // exact in 64 bits
    const Extended a = w.a;
    Store(sign > 0 ? a + product : a - product, w.c);
    return FloatToStr(w.c, settings);
}

}  // namespace

FieldText BuyStop(std::u16string_view price, std::u16string_view pips,
                  const TFormatSettings& settings, TWorkingValues* working) {
    return TwoOperand(price, pips, +1, 2, settings, working);
}

FieldText BuyTakeProfit(std::u16string_view level, std::u16string_view value,
                        const TFormatSettings& settings, TWorkingValues* working) {
    return TwoOperand(level, value, +1, 100, settings, working);
}

FieldText BuyStopLoss(std::u16string_view openPrice, std::u16string_view pips,
                      const TFormatSettings& settings, TWorkingValues* working) {
    return TwoOperand(openPrice, pips, -1, 2, settings, working);
}

FieldText SellStop(std::u16string_view price, std::u16string_view pips,
                   const TFormatSettings& settings, TWorkingValues* working) {
    return TwoOperand(price, pips, -1, 2, settings, working);
}

FieldText SellTakeProfit(std::u16string_view level, std::u16string_view value,
                         const TFormatSettings& settings, TWorkingValues* working) {
    return TwoOperand(level, value, -1, 100, settings, working);
}

FieldText SellStopLoss(std::u16string_view openPrice, std::u16string_view pips,
                       const TFormatSettings& settings, TWorkingValues* working) {
    return TwoOperand(openPrice, pips, +1, 2, settings, working);
}

FieldText PriceToPips(std::u16string_view price, const TFormatSettings& settings,
                      TWorkingValues* working) {
    TWorkingValues own;
    TWorkingValues& w = working ? *working : own;
    Store(StrToFloat(price, settings), w.a);
    Store(Extended(w.a) * Extended(10.0f), w.c);  // exact in 64 bits
    return FloatToStr(w.c, settings);
}

}  // namespace halvex
