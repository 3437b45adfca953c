// A field is copied whole: a number is one word to a trader. A double-click selects all of the
// field's text, and Copy with nothing selected (Ctrl+C, or the context menu's Copy) takes the
// whole text exactly as the field holds it, a cut result's every digit included. With a
// selection, Copy takes the selection, as always.
#pragma once

#include <windows.h>

#include <string_view>

// Makes an edit control behave so.
void CopyFieldWhole(HWND edit);
// Puts a text on the clipboard as Unicode text, "\n" written as "\r\n".
void CopyText(HWND owner, std::u16string_view text);
