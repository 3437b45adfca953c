// The application object: the title, the message loop, and where a failure that leaves a handler
// is reported.
#include "Application.h"

#include "ErrorBox.h"
#include "RegionalSettings.h"
#include "title.h"
#include "window_rules.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
    Application = this;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::wstring file = path.substr(path.find_last_of(L"\\/") + 1);
    const std::u16string title =
        halvex::TitleFromFileName(std::u16string(file.begin(), file.end()));
    title_.assign(title.begin(), title.end());
    TakeRegionalSettings();
}

int TApplication::Run(void (*focusMoved)()) {
    MSG message;
    HWND focus = nullptr;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and Escape work the way they do in dialogs, in the window that has them.
        HWND window = GetAncestor(message.hwnd, GA_ROOT);
        if (!window || !IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Whoever follows the focus hears of it, as any message may have moved it.
        if (GetFocus() != focus) {
            focus = GetFocus();
            focusMoved();
        }
    }
    return int(message.wParam);
}

void TApplication::ShowException(std::exception_ptr failure) noexcept {
    try {
        if (GetCapture()) ReleaseCapture();
        HWND owner = GetActiveWindow();
        HWND focus = GetFocus();
        ShowErrorBox(owner, title_, halvex::ErrorText(failure));
        if (owner) SetActiveWindow(owner);
        if (focus && IsWindow(focus)) SetFocus(focus);
    } catch (...) {
        // Out of memory while reporting: nothing more can be shown.
    }
}
