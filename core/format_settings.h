// The regional number format the conversions read, and the process-wide copy of it.
#pragma once

#include <string>
#include <string_view>

namespace halvex {

// What a text field holds: UTF-16, exactly as typed or pasted.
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

}  // namespace halvex
