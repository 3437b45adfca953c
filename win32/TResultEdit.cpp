// Result fields that show a cut result as such.
#include "TResultEdit.h"

#include <commctrl.h>
#include <usp10.h>

#include <algorithm>
#include <map>

#include "Application.h"
#include "WideText.h"
#include "shown_result.h"

namespace {

// Where a window keeps its result fields' tooltip; the property goes with the first field to go.
constexpr const wchar_t* kTooltipProperty = L"Halvex.ResultTooltip";

long long charactersHandled = 0;

// A line of text laid out as an edit control lays out its own: by Uniscribe, with font
// fallback and linking, so that a shortened text looks as the field would show it.
class Line {
  public:
    Line(HDC dc, std::u16string_view text) {
        charactersHandled += (long long)text.size();
        if (text.empty()) return;
        ScriptStringAnalyse(dc, text.data(), int(text.size()), int(text.size() * 3 / 2 + 16), -1,
                            SSA_LINK | SSA_FALLBACK | SSA_GLYPHS, -1, nullptr, nullptr, nullptr,
                            nullptr, nullptr, &analysis_);
    }
    ~Line() {
        if (analysis_) ScriptStringFree(&analysis_);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    int Width() const {
        const SIZE* size = analysis_ ? ScriptString_pSize(analysis_) : nullptr;
        return size ? size->cx : 0;
    }
    void Draw(int x, int y) const {
        if (analysis_) ScriptStringOut(analysis_, x, y, 0, nullptr, 0, 0, FALSE);
    }

  private:
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

// A field's device context with the field's font selected, given back however the scope ends.
class FieldContext {
  public:
    explicit FieldContext(HWND edit)
        : edit_(edit),
          dc_(GetDC(edit)),
          old_(SelectObject(dc_, HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)))) {}
    ~FieldContext() {
        SelectObject(dc_, old_);
        ReleaseDC(edit_, dc_);
    }
    FieldContext(const FieldContext&) = delete;
    FieldContext& operator=(const FieldContext&) = delete;
    operator HDC() const { return dc_; }

  private:
    HWND edit_;
    HDC dc_;
    HGDIOBJ old_;
};

// How a field shows its text in its formatting rectangle while it does not have the focus.
struct Cut {
    std::u16string shown;  // drawn here: a beginning, an ellipsis and the exponent, or as much
                           // of the text as can show
    int fadeFrom = -1;     // faded from here to the edge
    bool IsCut() const { return !shown.empty() || fadeFrom >= 0; }
};

// What a field's cut was worked out from: it holds while these stay the same.
struct Measured {
    std::u16string text;
    HFONT font = nullptr;
    RECT line = {};
    UINT dpi = 0;
    bool operator==(const Measured& m) const {
        return text == m.text && font == m.font && EqualRect(&line, &m.line) && dpi == m.dpi;
    }
};

Cut Measure(HWND edit, const Measured& m) {
    const FieldContext dc(edit);
    halvex::ShownResult shown = halvex::ShownResultOf(
        m.text, [&](std::u16string_view text) { return Line(dc, text).Width(); },
        m.line.right - m.line.left, MulDiv(halvex::kSmallestFade, int(m.dpi), 96));
    if (!shown.cut) return {};
    // Drawn here in every case: the field itself would lay out the whole text on every paint.
    const int fadeFrom =
        shown.fadeFrom == shown.shown.npos
            ? -1
            : m.line.left +
                  Line(dc, std::u16string_view(shown.shown).substr(0, shown.fadeFrom)).Width();
    return {std::move(shown.shown), fadeFrom};
}

// What each result field measured last, kept until its text, font, line or DPI changes.
std::map<HWND, std::pair<Measured, Cut>>& Kept() {
    static std::map<HWND, std::pair<Measured, Cut>> kept;
    return kept;
}

Cut CutOf(HWND edit) {
    Measured m{
        TextOf(edit), HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)), {}, GetDpiForWindow(edit)};
    SendMessageW(edit, EM_GETRECT, 0, LPARAM(&m.line));
    auto& [measured, cut] = Kept()[edit];
    if (!(measured == m)) {
        cut = Measure(edit, m);
        measured = std::move(m);
    }
    return cut;
}

// Paints the field with a shortened text; throws nothing, so that the paint always ends.
void Paint(HWND edit, const Cut& cut) noexcept {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(edit, &paint);
    // The colours the window gives its fields.
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(edit), WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(edit)));
    RECT client, line;
    GetClientRect(edit, &client);
    FillRect(dc, &client, brush);
    SendMessageW(edit, EM_GETRECT, 0, LPARAM(&line));
    // A text cut at the edge, nothing past the text's rectangle: in the margin the strokes of a
    // next glyph would follow the fade, and the cut text would read whole. (A shortened text
    // that fits keeps the overhang of its last glyph, as a plain field does.)
    if (cut.fadeFrom >= 0) IntersectClipRect(dc, line.left, line.top, line.right, line.bottom);
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)));
    Line(dc, cut.shown).Draw(line.left, line.top);
    SelectObject(dc, old);
    EndPaint(edit, &paint);
}

// Fades the field's text out into its background from `from` to the edge of its line.
void Fade(HWND edit, int from) noexcept {
    RECT line;
    SendMessageW(edit, EM_GETRECT, 0, LPARAM(&line));
    const int width = line.right - from, height = line.bottom - line.top;
    if (width <= 0 || height <= 0) return;
    HDC dc = GetDC(edit);
    SendMessageW(GetParent(edit), WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(edit));
    const COLORREF background = GetBkColor(dc);
    // One row of the background with its opacity rising from nothing to whole, premultiplied.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    if (HBITMAP ramp = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)) {
        auto* pixel = static_cast<DWORD*>(bits);
        for (int x = 0; x < width; ++x) {
            const DWORD alpha = DWORD(255 * (x + 1) / width);
            const auto part = [&](BYTE value) { return DWORD(value) * alpha / 255; };
            pixel[x] = alpha << 24 | part(GetRValue(background)) << 16 |
                       part(GetGValue(background)) << 8 | part(GetBValue(background));
        }
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, ramp);
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, from, line.top, width, height, memory, 0, 0, width, 1, blend);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(ramp);
    }
    ReleaseDC(edit, dc);
}

LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case WM_PAINT: {
            // Like every window procedure, this one lets no exception out.
            Cut cut;
            if (GetFocus() != edit) Application->Guard([&] { cut = CutOf(edit); });
            if (!cut.shown.empty()) {
                Paint(edit, cut);
                if (cut.fadeFrom >= 0) Fade(edit, cut.fadeFrom);
                return 0;
            }
            // The edit control lays out its whole text.
            charactersHandled += GetWindowTextLengthW(edit);
            return DefSubclassProc(edit, message, wParam, lParam);
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(edit, nullptr, TRUE);
            break;
        case WM_NCDESTROY:
            Kept().erase(edit);
            RemovePropW(GetParent(edit), kTooltipProperty);
            RemoveWindowSubclass(edit, Procedure, 0);
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// The tooltip of a window's result fields, made with the first of them; it goes with the window.
HWND Tooltip(HWND form) {
    if (HWND tooltip = HWND(GetPropW(form, kTooltipProperty))) return tooltip;
    HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    SetPropW(form, kTooltipProperty, tooltip);
    return tooltip;
}

}  // namespace

void MakeResultField(HWND edit, HWND form) {
    SetWindowSubclass(edit, Procedure, 0, 0);
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form;
    tool.uId = UINT_PTR(edit);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(Tooltip(form), TTM_ADDTOOLW, 0, LPARAM(&tool));
}

bool ResultToolTip(NMTTDISPINFOW& request, std::wstring& text) {
    HWND edit = HWND(request.hdr.idFrom);
    if (!(request.uFlags & TTF_IDISHWND) || !CutOf(edit).IsCut()) return false;
    const std::u16string whole = TextOf(edit);
    text.assign(whole.begin(), whole.end());
    // Long results wrap at a width of 480 pixels at 96 pixels per inch.
    SendMessageW(request.hdr.hwndFrom, TTM_SETMAXTIPWIDTH, 0,
                 MulDiv(480, GetDpiForWindow(edit), 96));
    request.lpszText = text.data();
    return true;
}

long long ResultCharactersHandled() {
    return charactersHandled;
}
