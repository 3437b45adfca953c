#include "title.h"

namespace halvex {

namespace {

// Simple lowercase mapping for the scripts file names are written in: Latin (ASCII, Latin-1,
// Latin Extended-A), Greek, Cyrillic and fullwidth Latin. Other characters stay as they are.
char16_t ToLower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return u'i';  // capital I with dot above
        if (c == 0x178) return 0xFF;  // capital Y with diaeresis
        // Capitals and small letters alternate, capitals on even codes from U+0100 to U+0137 and
        // from U+014A to U+0177, on odd codes in between and from U+0179 on.
        const bool evenCapitals = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;  // small letters without capital
        if (evenCapitals ? c % 2 == 0 : c % 2 == 1) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;  // fullwidth Latin
    return c;
}

}  // namespace

std::u16string TitleFromFileName(std::u16string_view fileName) {
    std::u16string title(fileName.substr(0, fileName.find(u'.')));
    for (std::size_t i = 1; i < title.size(); ++i) title[i] = ToLower(title[i]);
    return title;
}

}  // namespace halvex
