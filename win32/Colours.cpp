// Colours: the colour rule in the desktop's colours.
#include "Colours.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <map>

#include "WideText.h"

namespace {

design::Rgb RgbOf(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

design::Pair SystemPair(int text, int background) {
    return {RgbOf(GetSysColor(text)), RgbOf(GetSysColor(background))};
}

}  // namespace

design::SystemColours DesktopColours() {
    // The query needs cbSize filled in beforehand; if it fails, the && leaves highContrast false.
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
    // One brush per colour, made on first use: try_emplace finds or adds the entry in a single
    // lookup, and only a new entry gets a brush. The map owns the brushes, so a caller must not
    // delete the one it is given.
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

LRESULT DrawButton(NMCUSTOMDRAW& draw, const design::Control* c, const design::Window& window,
                   int focusInset) {
    // The whole button is drawn at this one stage; at the others the control carries on as usual.
    if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
    const design::SystemColours desktop = DesktopColours();
    const design::Pair colours =
        design::ColoursToPaint(design::Surface::Button, c, window, desktop);
    // With no design entry, or with colours equal to the desktop's, the system draws the button
    // itself.
    if (!c || colours == desktop.button) return CDRF_DODEFAULT;
    // A themed push button draws its caption in the theme's colour; the design's is drawn here
    // over the button's own background and frame.
    const bool pressed = draw.uItemState & CDIS_SELECTED;
    const bool focused = draw.uItemState & CDIS_FOCUS;
    const bool hot = draw.uItemState & CDIS_HOT;
    if (HTHEME theme = OpenThemeData(draw.hdr.hwndFrom, L"BUTTON")) {
        // Pressed wins over hot and hot over focused: a focused button under the mouse is drawn
        // hot.
        const int state = pressed   ? PBS_PRESSED
                          : hot     ? PBS_HOT
                          : focused ? PBS_DEFAULTED
                                    : PBS_NORMAL;
        DrawThemeBackground(theme, draw.hdc, BP_PUSHBUTTON, state, &draw.rc, nullptr);
        CloseThemeData(theme);
    } else {
        RECT frame = draw.rc;
        DrawFrameControl(draw.hdc, &frame, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    }
    RECT text = draw.rc;
    // The caption moves one pixel right and down with the pressed face.
    if (pressed) OffsetRect(&text, 1, 1);
    const std::u16string caption = TextOf(draw.hdr.hwndFrom);
    SetBkMode(draw.hdc, TRANSPARENT);
    SetTextColor(draw.hdc, Ref(colours.text));
    DrawTextW(draw.hdc, reinterpret_cast<const wchar_t*>(caption.c_str()), int(caption.size()),
              &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Windows can hide focus rectangles until the keyboard is used; the button's UI state tells
    // whether it does so now.
    if (focused && !(SendMessageW(draw.hdr.hwndFrom, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        RECT focus = draw.rc;
        InflateRect(&focus, -focusInset, -focusInset);
        DrawFocusRect(draw.hdc, &focus);
    }
    // This keeps the control from drawing its own caption over the one just drawn.
    return CDRF_SKIPDEFAULT;
}
