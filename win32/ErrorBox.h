// The error box: the system's message box with the stop icon, one OK button and the message
// as plain text, read by screen readers. It does not scroll, so a message too large for the
// screen shows its start and end with an ellipsis between them.
#pragma once

#include <windows.h>

#include <string>

// Shows the box owned by `owner` (null for none), with the program's other windows disabled
// while it is open, and returns once it is closed.
void ShowErrorBox(HWND owner, const std::wstring& title, const std::u16string& message);
