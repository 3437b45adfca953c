// Conversion between field texts and numbers, in the user's regional number format.
//
// Field texts are UTF-16, exactly as a text field holds them. Parsing produces an
// extended-precision value (64-bit significand); formatting writes 15 significant digits.
// Nothing here reads the C library's locale: the decimal separator comes only from the
// settings passed in.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "extended.h"

namespace halvex {

using FieldText = std::u16string;

// The regional number format; only the decimal separator is used.
struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
};

// The process-wide settings, read at start and refreshed when the regional settings change.
extern TFormatSettings FormatSettings;

// Settings for a regional decimal symbol: the symbol when it is exactly one UTF-16 code unit
// long, else a full stop.
TFormatSettings FormatSettingsForSymbol(std::u16string_view decimalSymbol);

// A calculation failure: carries the message shown to the user.
class Exception : public std::exception {
  public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    std::u16string message_;
    std::string utf8_;
};

// A text that is not a valid number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// A value too large for the single-precision store.
class EOverflow : public Exception {
  public:
    using Exception::Exception;
};

// The value of a field text; throws EConvertError quoting the whole text when it is not a number.
Extended StrToFloat(std::u16string_view text, const TFormatSettings& settings);

// The text of a value: general format, 15 significant digits.
FieldText FloatToStr(Extended value, const TFormatSettings& settings);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace halvex
