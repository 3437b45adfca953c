// Result fields that show a cut result as such.
#include "TResultEdit.h"

#include <commctrl.h>
#include <usp10.h>

#include "Application.h"
#include "Design.h"
#include "window_rules.h"

namespace {

// A line of text laid out as an edit control lays out its own: by Uniscribe, with font
// fallback and linking, so that a shortened text looks as the field would show it.
class Line {
  public:
    Line(HDC dc, std::u16string_view text) {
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

// The text as the field shows it in its formatting rectangle while it does not have the focus,
// or "" when the whole text fits there.
std::u16string Shortened(HWND edit) {
    const std::u16string text = TextOf(edit);
    RECT line;
    SendMessageW(edit, EM_GETRECT, 0, LPARAM(&line));
    const FieldContext dc(edit);
    const auto fits = [&](std::u16string_view shown) {
        return Line(dc, shown).Width() <= line.right - line.left;
    };
    if (fits(text)) return {};
    return halvex::ShortenedResult(text, fits);
}

// Paints the field with a shortened text; throws nothing, so that the paint always ends.
void Paint(HWND edit, const std::u16string& shown) noexcept {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(edit, &paint);
    // The colours the window gives its fields.
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(edit), WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(edit)));
    RECT client, line;
    GetClientRect(edit, &client);
    FillRect(dc, &client, brush);
    SendMessageW(edit, EM_GETRECT, 0, LPARAM(&line));
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)));
    Line(dc, shown).Draw(line.left, line.top);
    SelectObject(dc, old);
    EndPaint(edit, &paint);
}

LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case WM_PAINT: {
            // Like every window procedure, this one lets no exception out.
            std::u16string shown;
            if (GetFocus() != edit) Application->Guard([&] { shown = Shortened(edit); });
            if (shown.empty()) break;
            Paint(edit, shown);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(edit, nullptr, TRUE);
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(edit, Procedure, 0);
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// The tooltip of a window's result fields, made with the first of them; it goes with the window.
HWND Tooltip(HWND form) {
    constexpr const wchar_t* kProperty = L"Halvex.ResultTooltip";
    if (HWND tooltip = HWND(GetPropW(form, kProperty))) return tooltip;
    HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 480);
    SetPropW(form, kProperty, tooltip);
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
    if (!(request.uFlags & TTF_IDISHWND) || Shortened(edit).empty()) return false;
    const std::u16string whole = TextOf(edit);
    text.assign(whole.begin(), whole.end());
    request.lpszText = text.data();
    return true;
}
