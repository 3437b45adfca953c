// The error box: the system's message box with the stop icon, one OK button and the message
// as plain text, read by screen readers. It does not scroll, so a message too large for the
// screen shows its start and end with an ellipsis between them.
#pragma once

#include <windows.h>

#include <string>

// Shows the box owned by `owner` (null for none), with the program's other windows disabled
// while it is open, and returns once it is closed.
void ShowErrorBox(HWND owner, const std::wstring& title, const std::u16string& message);

// The box's text for a message: the message, with its middle left out where the whole would
// not fit on a screen of this work area in this font; the start and the end stay.
std::wstring FittedMessage(const std::wstring& message, HDC dc, HFONT font, const RECT& workArea);

// How many characters error boxes have measured since the program started, on one line and
// wrapped: counted so that it can be checked that a long paste costs no more than its length,
// for measuring wrapped text takes Wine time growing with the square of the text's length.
struct ErrorBoxWork {
    long long onOneLine = 0, wrapped = 0;
};
ErrorBoxWork ErrorBoxWorkDone();
