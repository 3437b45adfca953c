// Fonts: the design's families where installed, else their stand-ins (design/stand_in_fonts.h),
// embedded in the executable.
#pragma once

#include <windows.h>

// Makes the embedded stand-in of a missing design font available to this process.
void LoadFonts();
// The family to ask for in place of a design family: itself where installed, else its stand-in.
const wchar_t* InstalledFamily(const wchar_t* family);
