// The error box as Ctrl+C puts it on the clipboard: the form the system's own message boxes
// copy in, so that a pasted failure reads the same from every front end.
#pragma once

#include <string>
#include <string_view>

namespace halvex {

// The title, the message and the button, each followed by a line of dashes, with "\n" line
// ends (a front end that needs "\r\n" converts them).
std::u16string CopiedErrorBox(std::u16string_view title, std::u16string_view message);

}  // namespace halvex
