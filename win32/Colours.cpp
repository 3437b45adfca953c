// Colours: the colour rule in the desktop's colours.
#include "Colours.h"

#include <map>

namespace {

design::Rgb RgbOf(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

design::Pair SystemPair(int text, int background) {
    return {RgbOf(GetSysColor(text)), RgbOf(GetSysColor(background))};
}

}  // namespace

design::SystemColours DesktopColours() {
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof contrast;
    const bool highContrast =
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON);
    return {SystemPair(COLOR_BTNTEXT, COLOR_BTNFACE), SystemPair(COLOR_WINDOWTEXT, COLOR_WINDOW),
            SystemPair(COLOR_BTNTEXT, COLOR_BTNFACE), highContrast};
}

COLORREF Ref(const design::Rgb& c) {
    return RGB(c.red, c.green, c.blue);
}

HBRUSH BrushOf(const design::Rgb& c) {
    static std::map<COLORREF, HBRUSH> brushes;
    const auto [kept, added] = brushes.try_emplace(Ref(c), nullptr);
    if (added) kept->second = CreateSolidBrush(Ref(c));
    return kept->second;
}

HBRUSH Apply(HDC dc, const design::Pair& colours) {
    SetTextColor(dc, Ref(colours.text));
    SetBkColor(dc, Ref(colours.background));
    return BrushOf(colours.background);
}
