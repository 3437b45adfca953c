// The window base: a window built from its design.
#include "Design.h"
#include "WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "Accessibility.h"
#include "Application.h"
#include "Colours.h"
#include "FieldClipboard.h"
#include "Fonts.h"
#include "Pictures.h"
#include "TResultEdit.h"
#include "texts.h"
#include "utf.h"

namespace {

// A label is as large as its caption in its font, as fonts differ between systems.
SIZE TextSize(HWND label, HFONT font) {
    const std::u16string text = TextOf(label);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r = {};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // That is the text's advance. The last glyph's ink reaches to its black box, and smoothing
    // may ink one column past that: room for it when its right bearing does not leave it.
    ABC last = {};
    // abcC is the space right of the last glyph's ink, negative where the ink overhangs: -2 widens
    // the label by 3 pixels, 0 by 1, and 1 or more by nothing. If the widths cannot be had, the
    // plain advance stands.
    if (!text.empty() && GetCharABCWidthsW(dc, text.back(), text.back(), &last))
        r.right += std::max(0, 1 - last.abcC);
    // The font must leave the device context before its release, as Layout deletes fonts later and
    // a font still selected cannot be deleted properly.
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return {r.right, r.bottom};
}

}  // namespace

// No window exists until Create runs. The tables are referred to, not copied, and the maps later
// point into them, so they must outlive the form. The focus mark's callback holds this, which also
// ties it to the form's address.
TForm::TForm(const design::Window& window, std::span<const design::Control> controls,
             const char* const* tabOrder, const design::Connection* connections)
    : window_(window),
      controls_(controls),
      tabOrder_(tabOrder),
      connections_(connections),
      focusMark_(window, [this](HWND control) { return DesignOf(control); }) {}

// Destroying the window sends messages while the members still exist, but the derived part is
// already gone, so they reach TForm's own HandleMessage and not an override. The fonts go after
// the controls that used them. A window destroyed earlier has left hwnd_ null and is not destroyed
// twice.
TForm::~TForm() {
    if (hwnd_) DestroyWindow(hwnd_);
    for (const auto& [face, font] : fonts_) DeleteObject(font);
}

HWND TForm::Control(std::string_view name) const {
    const auto found = handles_.find(name);
    return found == handles_.end() ? nullptr : found->second;
}

// Null is never a key in this map, so a null handle simply gives null; KeepFocus relies on that.
const design::Control* TForm::DesignOf(HWND control) const {
    const auto found = designs_.find(control);
    return found == designs_.end() ? nullptr : found->second;
}

std::string_view TForm::NameOf(HWND control) const {
    const design::Control* c = DesignOf(control);
    return c ? c->name : "";
}

const design::Connection* TForm::ConnectionOf(std::string_view sender,
                                              std::string_view signal) const {
    return design::ConnectionOf(connections_, sender, signal);
}

// Makes the window and its controls at provisional sizes, sets the tab order, then leaves every
// final size and position to Layout, which needs the controls in designs_ and the window's DPI.
void TForm::Create(const wchar_t* className, DWORD style, DWORD exStyle, HWND owner) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type = {};
    type.cbSize = sizeof type;
    // The class is registered once per name, so a second form with the same class name reuses it.
    if (!GetClassInfoExW(instance, className, &type)) {
        type.lpfnWndProc = Procedure;
        type.hInstance = instance;
        type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        type.lpszClassName = className;
        RegisterClassExW(&type);
    }
    const std::wstring title = Widen(window_.title);
    // The last argument comes back in WM_NCCREATE, where Procedure ties the window to this object.
    // The size given here is unscaled and counts the frame in; Layout corrects both.
    hwnd_ = CreateWindowExW(exStyle, className, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            window_.width, window_.height, owner, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error(halvex::ToUtf8(halvex::texts::kWindowNotCreated));
    focusMark_.Attach(hwnd_);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, LPARAM(WindowIcon()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, LPARAM(WindowIcon()));

    // Pictures use up a number too, although they get no window, so an identifier stays the place
    // in the design's list: the third entry is 102 even if the second is a picture.
    int id = kFirstControlId;
    for (const design::Control& c : controls_) {
        HWND control = nullptr;
        const std::wstring text = Widen(c.text);
        switch (c.kind) {
            case design::Kind::Label:
                control = CreateWindowExW(0, L"STATIC", text.c_str(),
                                          WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                                          0, 0, 0, 0, hwnd_, HMENU(INT_PTR(id)), instance, nullptr);
                break;
            case design::Kind::Field:
            case design::Kind::ResultField:
                control = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
                                          0, 0, hwnd_, HMENU(INT_PTR(id)), instance, nullptr);
                SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
                if (c.kind == design::Kind::ResultField) MakeResultField(control, hwnd_);
                CopyFieldWhole(control);
                break;
            case design::Kind::Button:
                control = CreateWindowExW(0, L"BUTTON", text.c_str(),
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                                          0, 0, hwnd_, HMENU(INT_PTR(id)), instance, nullptr);
                break;
            case design::Kind::Picture:
                Picture(c.picture);  // drawn by the window; a missing picture fails here
                break;
        }
        ++id;
        // What screen readers hear: a control's design name, a picture's name and description
        // for the window's client area (the example window is its picture).
        if (*c.accessibleName && (control || *c.accessibleDescription))
            SetAccessibleText(control ? control : hwnd_, Widen(c.accessibleName),
                              Widen(c.accessibleDescription));
        // A picture has no window, so Control never finds it and Layout passes it over.
        if (!control) continue;
        // The key is a view of the name in the design table, not a copy.
        handles_[c.name] = control;
        designs_[control] = &c;
    }
    // Tab order follows the stacking order of the controls: move the tab stops to the bottom
    // one after another, in the design's tab order.
    for (const char* const* name = tabOrder_; *name; ++name) {
        // With the tab order A, B, C, each goes below the one before and they end up stacked A, B,
        // C. Controls not listed, such as labels, stay above them all. The list ends with a null
        // pointer.
        SetWindowPos(Control(*name), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Layout(GetDpiForWindow(hwnd_));
}

// Runs at creation and again on each DPI change. dpi_ has to be set first, because Scaled reads it
// for everything below.
void TForm::Layout(UINT dpi) {
    dpi_ = dpi;
    const auto fontFor = [this](const design::Font& f) {
        const std::wstring family = Widen(f.family);
        LOGFONTW font = {};
        // A negative height asks for character height: 16 design pixels at 144 DPI give 24, so -24
        // is passed.
        font.lfHeight = -Scaled(f.pixels);  // character height, without internal leading
        font.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfQuality = CLEARTYPE_QUALITY;
        // The copy is cut to 31 characters and a terminating null, the most the structure holds.
        lstrcpynW(font.lfFaceName, InstalledFamily(family.c_str()), LF_FACESIZE);
        return CreateFontIndirectW(&font);
    };
    // One font for each face and size the design uses; the fonts of the former DPI go once
    // every control has its new one.
    std::map<std::tuple<std::string_view, bool, int>, HFONT> fonts;
    for (const auto& [control, c] : designs_) {
        // A new key starts out as a null font, so the font is made for the first control that
        // needs it and shared by the later ones.
        HFONT& font = fonts[{c->font.family, c->font.bold, c->font.pixels}];
        if (!font) font = fontFor(c->font);
        SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
        SIZE size = {Scaled(c->width), Scaled(c->height)};
        // A label ignores its design size and takes that of its caption in the new font.
        if (c->kind == design::Kind::Label) size = TextSize(control, font);
        SetWindowPos(control, nullptr, Scaled(c->x), Scaled(c->y), size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& [face, font] : fonts_) DeleteObject(font);
    fonts_ = std::move(fonts);
    RECT frame = {0, 0, Scaled(window_.width), Scaled(window_.height)};
    // The rectangle grows outwards from the client area, so its left and top become negative: a
    // client width of 400 with 8 pixels of frame on either side runs from -8 to 408, and the
    // window is 416 wide.
    AdjustWindowRectExForDpi(&frame, DWORD(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                             DWORD(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TForm::PaintPictures(HDC dc) {
    HDC memory = CreateCompatibleDC(dc);
    SetStretchBltMode(dc, HALFTONE);
    for (const design::Control& c : controls_) {
        if (c.kind != design::Kind::Picture) continue;
        // The picture drawn for the window's scale: pixel for pixel at 1x and 2x, the 2x one
        // scaled down smoothly between.
        int drawnAt = 1;
        // drawnAt is the number of bitmap pixels to a design pixel; dividing the bitmap's size by
        // it gives design pixels, in which the clipping is worked out.
        HBITMAP picture = PictureForDpi(c.picture, dpi_, drawnAt);
        const SIZE size = PictureSize(picture);
        HGDIOBJ old = SelectObject(memory, picture);
        // At the control's top-left corner, clipped to the control (in design pixels).
        const int width = std::min<int>(size.cx / drawnAt, c.width);
        const int height = std::min<int>(size.cy / drawnAt, c.height);
        const int left = std::max(0, -c.x);  // a picture may start left of the client area
        // Example: a picture at x = -10, 100 wide and drawn at 2x, has left = 10. It is painted
        // from x = 0, taking bitmap columns from 20 on, 180 of them.
        StretchBlt(dc, Scaled(c.x + left), Scaled(c.y), Scaled(width - left), Scaled(height),
                   memory, left * drawnAt, 0, (width - left) * drawnAt, height * drawnAt, SRCCOPY);
        // The bitmap is taken out of the memory context before that is deleted, and is not deleted
        // here.
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}

void TForm::KeepFocus() {
    HWND focus = GetFocus();
    // Focus outside this window's children is kept as null, so GiveBackFocus then falls back on
    // the tab order.
    focus_ = focus && IsChild(hwnd_, focus) ? focus : nullptr;
    // Buttons have no selection to ask for. The selection must be read now, before the field loses
    // the focus, as EN_KILLFOCUS sets it back to the start.
    if (const design::Control* c = DesignOf(focus_); c && c->kind != design::Kind::Button)
        SendMessageW(focus_, EM_GETSEL, WPARAM(&selectionStart_), LPARAM(&selectionEnd_));
}

bool TForm::GiveBackFocus() {
    // The kept control may have been destroyed meanwhile; then the first in tab order is taken,
    // and with an empty tab order there is no target.
    HWND target = focus_ && IsWindow(focus_) ? focus_ : *tabOrder_ ? Control(*tabOrder_) : nullptr;
    if (!target) return false;
    SetFocus(target);
    // The stored selection belongs to the kept field, so it is not applied when the focus went to
    // the first tab stop instead.
    if (const design::Control* c = DesignOf(target);
        target == focus_ && c && c->kind != design::Kind::Button) {
        SendMessageW(target, EM_SETSEL, selectionStart_, selectionEnd_);
        SendMessageW(target, EM_SCROLLCARET, 0, 0);
    }
    return true;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Once the focus is given back, the message ends here: the default handling would set the
        // focus to the window itself and take it from the control.
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                KeepFocus();
            else if (!HIWORD(wParam) && GiveBackFocus())  // not while minimized
                return 0;
            break;
        case WM_COMMAND:
            // A field shows the beginning of its text once it loses the focus: a price scrolled
            // to ".4700" reads as another price.
            if (HIWORD(wParam) == EN_KILLFOCUS && lParam) {
                SendMessageW(HWND(lParam), EM_SETSEL, 0, 0);
                SendMessageW(HWND(lParam), EM_SCROLLCARET, 0, 0);
            }
            break;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd_, &client);
            FillRect(HDC(wParam), &client,
                     BrushOf(design::ColoursToPaint(design::Surface::Window, nullptr, window_,
                                                    DesktopColours())
                                 .background));
            // Nonzero says the background is done, so it is not erased again.
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd_, &paint);
            // Pictures are painted in design positions, so the origin moves with the scrolling; it
            // is put back to zero before the focus mark is painted.
            SetViewportOrgEx(dc, origin_.x, origin_.y, nullptr);
            // Pictures and focus mark are guarded separately: if one fails, the rest still runs
            // and EndPaint is reached to match BeginPaint.
            Application->Guard([&] { PaintPictures(dc); });
            SetViewportOrgEx(dc, 0, 0, nullptr);
            Application->Guard([&] { focusMark_.Paint(dc); });
            EndPaint(hwnd_, &paint);
            return 0;
        }
        case WM_CTLCOLOREDIT:
            // The control fills its background with the brush returned here. It comes from
            // BrushOf's map and so remains valid after the message.
            return LRESULT(Apply(
                HDC(wParam), design::ColoursToPaint(design::Surface::Field, DesignOf(HWND(lParam)),
                                                    window_, DesktopColours())));
        // Besides labels, edit fields that are read-only or disabled ask for their colours through
        // this message, and then get the label surface.
        case WM_CTLCOLORSTATIC:
            return LRESULT(Apply(
                HDC(wParam), design::ColoursToPaint(design::Surface::Label, DesignOf(HWND(lParam)),
                                                    window_, DesktopColours())));
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // The tooltip reads its text through a pointer after this handler has returned, so the
            // storage for it is a member and not a local string.
            if (header->code == TTN_GETDISPINFOW) {
                auto& request = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
                if (!ResultToolTip(request, toolTipText_))
                    request.lpszText = const_cast<wchar_t*>(L"");
                return 0;
            }
            // Custom drawing covers only the push buttons listed in the design; other senders go
            // on to the default handling.
            if (header->code == NM_CUSTOMDRAW && DesignOf(header->hwndFrom) &&
                DesignOf(header->hwndFrom)->kind == design::Kind::Button)
                return DrawButton(*reinterpret_cast<NMCUSTOMDRAW*>(lParam),
                                  DesignOf(header->hwndFrom), window_, Scaled(3));
            break;
        }
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            // Layout sets the window's size from the design, so only the position is taken from
            // the suggested rectangle. The high word is the vertical DPI, which Windows gives
            // equal to the horizontal one.
            Layout(HIWORD(wParam));
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK TForm::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // hwnd_ is set here because messages arrive, and HandleMessage uses it, before CreateWindowExW
    // returns.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A few messages come before WM_NCCREATE, when no form is tied to the window yet.
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    // The window's last message: the tie is cut both ways, so nothing reaches the form afterwards
    // and its destructor finds no window to destroy. The form object itself is left to its owner.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // No exception leaves a window procedure: a failure is reported and the message counts as
    // handled.
    LRESULT result = 0;
    // If the handler throws, the assignment never happens and the result stays 0.
    Application->Guard([&] { result = form->HandleMessage(message, wParam, lParam); });
    return result;
}
