// Text between the design tables (UTF-8), the core (UTF-16) and the Win32 API (wide strings).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// UTF-8 (the design tables) to UTF-16.
std::wstring Widen(std::string_view text);
// The text of a window or control.
std::u16string TextOf(HWND control);
