// Conversion between field texts and numbers, in the user's regional number format.
//
// Field texts are UTF-16, exactly as a text field holds them. Parsing produces an
// extended-precision value (64-bit significand); formatting writes 15 significant digits.
// Nothing here reads the C library's locale: the decimal separator comes only from the
// settings passed in.
#pragma once

#include <string_view>

#include "errors.h"
#include "extended.h"
#include "format_settings.h"

namespace halvex {

// The value of a field text; throws EConvertError quoting the whole text when it is not a number.
Extended StrToFloat(std::u16string_view text, const TFormatSettings& settings);

// The text of a value: general format, 15 significant digits.
FieldText FloatToStr(Extended value, const TFormatSettings& settings);

}  // namespace halvex
