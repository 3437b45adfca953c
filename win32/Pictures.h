// The pictures and fonts embedded in the executable: JPEGs decoded with the Windows Imaging
// Component, and the rounded stand-in font.
#pragma once

#include <windows.h>

// The picture of a file of assets/ as a 32-bit bitmap, decoded once per run; throws
// std::runtime_error naming it when it cannot be had.
HBITMAP Picture(const char* file);
SIZE PictureSize(HBITMAP picture);

// The window icon, made from its picture.
HICON WindowIcon();

// Makes the embedded stand-in of a missing design font available to this process.
void LoadFonts();
// The family to ask for in place of a design family: itself where installed, else its stand-in.
const wchar_t* InstalledFamily(const wchar_t* family);
