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

// The window icon, made from its picture.
HICON WindowIcon();
