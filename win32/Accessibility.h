// What screen readers hear (MSAA): a control, or a window's client area, answers with the name
// and description the design gives it, in place of what Windows would make of its caption or of
// the label stacked before it.
#pragma once

#include <windows.h>

#include <string>

// From now on until the window goes, its accessible object has this name and, where not empty,
// this description.
void SetAccessibleText(HWND window, std::wstring name, std::wstring description);
