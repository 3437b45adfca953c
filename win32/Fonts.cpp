// Fonts: the design's fonts and their stand-ins.
#include "Fonts.h"

#include <map>
#include <span>
#include <string>

#include "Pictures.h"

void LoadFonts() {
    const std::span<const BYTE> font = EmbeddedFile("Comfortaa-Regular.ttf");
    DWORD count = 0;
    AddFontMemResourceEx(const_cast<BYTE*>(font.data()), DWORD(font.size()), nullptr, &count);
}

const wchar_t* InstalledFamily(const wchar_t* family) {
    static std::map<std::wstring, bool> installed;  // asked once per family
    const auto [known, added] = installed.try_emplace(family, false);
    if (added) {
        LOGFONTW wanted = {};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(
            screen, &wanted,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
                *reinterpret_cast<bool*>(found) = true;
                return 0;
            },
            reinterpret_cast<LPARAM>(&known->second), 0);
        ReleaseDC(nullptr, screen);
    }
    if (known->second) return family;
    // Arial Rounded MT Bold is not part of Windows; Comfortaa, embedded, is a rounded face too.
    if (lstrcmpiW(family, L"Arial Rounded MT Bold") == 0) return L"Comfortaa";
    return family;
}
