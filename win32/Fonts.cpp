// Fonts: the design's fonts and their stand-ins.
#include "Fonts.h"

#include <map>
#include <span>
#include <string>

#include "Pictures.h"
#include "stand_in_fonts.h"

// The font is added for this process only, and its handle is dropped, so it stays until the
// process ends. EmbeddedFile throws if the font is not embedded.
void LoadFonts() {
    const std::span<const BYTE> font = EmbeddedFile("Comfortaa-Regular.ttf");
    DWORD count = 0;
    AddFontMemResourceEx(const_cast<BYTE*>(font.data()), DWORD(font.size()), nullptr, &count);
}

// The result is either the caller's own pointer or a string in a static map, so it lives at least
// as long as `family` does.
const wchar_t* InstalledFamily(const wchar_t* family) {
    static std::map<std::wstring, bool> installed;  // asked once per family
    const auto [known, added] = installed.try_emplace(family, false);
    if (added) {
        LOGFONTW wanted = {};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
        HDC screen = GetDC(nullptr);
        // The callback runs only if the family exists; it writes through a pointer into the map's
        // node, and returning 0 ends the enumeration at the first match.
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
    // Not part of Windows: its stand-in, embedded.
    static std::map<std::wstring, std::wstring> standIns = [] {
        std::map<std::wstring, std::wstring> names;
        for (const design::StandIn& s : design::kStandIns) {
            const std::string family = s.family, standIn = s.standIn;
            names.emplace(std::wstring(family.begin(), family.end()),
                          std::wstring(standIn.begin(), standIn.end()));  // ASCII names
        }
        return names;
    }();
    // Searched entry by entry because the names must match regardless of case, which the map's own
    // lookup would not do.
    for (const auto& [designed, standIn] : standIns) {
        if (lstrcmpiW(family, designed.c_str()) == 0) return standIn.c_str();
    }
    return family;
}
