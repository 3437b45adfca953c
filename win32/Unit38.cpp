// The main calculator window: its events mapped to the window rules.
#include "Unit38.h"

#include <vector>

#include "RegionalSettings.h"
#include "Unit38_design.h"
#include "Unit38_rules.h"
#include "Unit40.h"
#include "WideText.h"
#include "texts.h"

TForm38* Form38 = nullptr;

TForm38::TForm38()
    : TForm(design::TForm38::kWindow, design::TForm38::kControls, design::TForm38::kTabOrder,
            design::TForm38::kConnections) {
    Form38 = this;
    // Fixed size, on top of the windows that are not themselves on top.
    Create(L"Halvex.TForm38",
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
           WS_EX_TOPMOST | WS_EX_CONTROLPARENT, nullptr);
    // On top by design, and the user may switch it off, as a calculator that keeps on top lets
    // them; every start is on top again.
    HMENU menu = GetSystemMenu(Handle(), FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_CHECKED, kAlwaysOnTop,
                reinterpret_cast<const wchar_t*>(halvex::texts::kAlwaysOnTop.data()));
}

TForm38::~TForm38() {
    Form40.reset();
    Form38 = nullptr;
}

std::u16string TForm38::Text(std::string_view field) const {
    return TextOf(Control(field));
}

void TForm38::SetText(std::string_view field, const std::u16string& text) {
    HWND edit = Control(field);
    SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(text.c_str()));
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void TForm38::ShowExample() {
    if (!Form40) Form40 = std::make_unique<TForm40>(Handle());
    Form40->ShowInFront();
}

void TForm38::KeepOnTop(bool onTop) {
    onTop_ = onTop;
    // Windows takes the owned windows (the example window, the result fields' tooltip) along
    // with their owner; Wine keeps an owned window above its owner and will not move the owner
    // past it into the band or out of it. So the owned windows are let go of meanwhile.
    std::vector<HWND> windows = {Handle()};  // this window, then the windows it owns
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            auto& windows = *reinterpret_cast<std::vector<HWND>*>(list);
            if (GetWindow(window, GW_OWNER) == windows.front()) windows.push_back(window);
            return TRUE;
        },
        LPARAM(&windows));
    for (HWND window : windows)
        if (window != Handle()) SetWindowLongPtrW(window, GWLP_HWNDPARENT, 0);
    for (HWND window : windows)
        SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (HWND window : windows)
        if (window != Handle()) SetWindowLongPtrW(window, GWLP_HWNDPARENT, LONG_PTR(Handle()));
    CheckMenuItem(GetSystemMenu(Handle(), FALSE), kAlwaysOnTop,
                  MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
}

void TForm38::Click(std::string_view control) {
    if (ConnectionOf(control, "clicked()")) halvex::Press(control, *this, halvex::FormatSettings);
}

void TForm38::Enter() {
    const std::string_view focused = NameOf(GetFocus());
    if (const design::Connection* enter = ConnectionOf(focused, "returnPressed()"))
        Click(enter->receiver);
    else
        Click(focused);  // a focused button, or nothing
}

LRESULT TForm38::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    FollowRegionalSettings(message, lParam);
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                Enter();  // from the dialog keys of the message loop
                return 0;
            }
            if (HIWORD(wParam) == BN_CLICKED && lParam) {
                Click(NameOf(HWND(lParam)));
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == kAlwaysOnTop) {
                KeepOnTop(!onTop_);
                return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
