/*
 * Defines the shared number format; building one from a symbol leaves it unchanged until assigned.
 */
#include "format_settings.h"

namespace halvex {

TFormatSettings FormatSettings;

TFormatSettings FormatSettingsForSymbol(std::u16string_view decimalSymbol) {
    TFormatSettings settings;
    if (decimalSymbol.size() == 1) settings.DecimalSeparator = decimalSymbol[0];
    return settings;
}

}  // namespace halvex
