// Between the UTF-16 of field texts and the UTF-8 of byte strings (exception texts, design
// tables, consoles).
#pragma once

#include <string>
#include <string_view>

namespace halvex {

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; a byte that does not begin a well-formed sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace halvex
