// The application's title, which the error box shows as its caption: taken from the
// executable's file name, as the run-time library does.
#pragma once

#include <string>
#include <string_view>

namespace halvex {

// The executable's file name (without its folder) up to its first '.', every character after
// the first lowercased: PROJECT31.EXE gives Project31, level.calc.exe gives level.
std::u16string TitleFromFileName(std::u16string_view fileName);

}  // namespace halvex
