// The pictures embedded in the executable, decoded with the Windows Imaging Component.
#pragma once

#include <windows.h>

#include <span>

// The bytes of a file of assets/ (or of the embedded font) carried in the executable; throws
// std::runtime_error naming it when it is not there.
std::span<const BYTE> EmbeddedFile(const char* file);

// The picture of a file of assets/ as a 32-bit bitmap, decoded once per run; throws
// std::runtime_error naming it when it cannot be had.
HBITMAP Picture(const char* file);
SIZE PictureSize(HBITMAP picture);
// The picture of a file to draw at a window's pixels per inch: above 96 the one drawn at twice
// the size (name@2x.jpg) where there is one, scaled down where the window is not at 2x (an
// enlarged 1x picture looks soft), else the picture itself; `drawnAt` says at how many pixels
// per design pixel it is drawn.
HBITMAP PictureForDpi(const char* file, UINT dpi, int& drawnAt);

// The window icon, made from its picture.
HICON WindowIcon();
