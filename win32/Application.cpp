#include "Application.h"

#include <algorithm>
#include <vector>

#include "Design.h"
#include "number_text.h"
#include "window_rules.h"

TApplication* Application = nullptr;

namespace {

std::wstring MessageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const halvex::Exception& e) {
        const std::u16string& m = e.Message();
        return {m.begin(), m.end()};
    } catch (const std::exception& e) {
        return Widen(e.what());
    } catch (...) {
        return L"Unbekannter Fehler";
    }
}

// The height DrawText gives a text wrapped at a width, as a message box wraps it.
int TextHeight(HDC dc, std::wstring_view text, int width) {
    RECT r = {0, 0, width, 0};
    DrawTextW(dc, text.data(), int(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    return r.bottom;
}

}  // namespace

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

void TApplication::TakeRegionalSettings() {
    wchar_t symbol[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 16);
    const std::u16string_view text(reinterpret_cast<const char16_t*>(symbol),
                                   length > 0 ? size_t(length - 1) : 0);
    halvex::FormatSettings = halvex::FormatSettingsForSymbol(text);
}

int TApplication::Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and Escape work the way they do in dialogs, in the window that has them.
        HWND window = GetAncestor(message.hwnd, GA_ROOT);
        if (window && IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

std::wstring FittedMessage(const std::wstring& message, HDC dc, HFONT font, const RECT& workArea) {
    // Measured narrower and held lower than any message box lays a text out, so that the box,
    // its button included, stays on the screen.
    const int width = (workArea.right - workArea.left) / 2;
    const int room = (workArea.bottom - workArea.top) / 2;
    HGDIOBJ old = SelectObject(dc, font);
    const auto fits = [&](std::wstring_view text) { return TextHeight(dc, text, width) <= room; };
    std::wstring shown = message;
    if (!fits(shown)) {
        // The longest start that fits together with the last 60 characters.
        const size_t tail = std::min<size_t>(60, message.size());
        const std::wstring end = L"\u2026" + message.substr(message.size() - tail);
        size_t low = 0, high = message.size() - tail;
        while (low < high) {
            const size_t middle = (low + high + 1) / 2;
            if (fits(message.substr(0, middle) + end))
                low = middle;
            else
                high = middle - 1;
        }
        shown = message.substr(0, low) + end;
    }
    SelectObject(dc, old);
    return shown;
}

void TApplication::ShowException(std::exception_ptr failure) noexcept {
    try {
        if (GetCapture()) ReleaseCapture();
        HWND owner = GetActiveWindow();
        HWND focus = GetFocus();
        const std::u16string message = halvex::WithFullStop([&] {
            const std::wstring m = MessageOf(failure);
            return std::u16string(m.begin(), m.end());
        }());

        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
        HDC dc = GetDC(nullptr);
        const std::wstring text =
            FittedMessage({message.begin(), message.end()}, dc, font, monitor.rcWork);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);

        // The box disables its owner; the program's other windows are disabled here.
        std::vector<HWND> disabled;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM list) -> BOOL {
                if (IsWindowVisible(window) && IsWindowEnabled(window))
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                return TRUE;
            },
            LPARAM(&disabled));
        std::erase(disabled, owner);
        for (HWND window : disabled) EnableWindow(window, FALSE);
        MessageBoxW(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR | MB_APPLMODAL);
        for (HWND window : disabled) EnableWindow(window, TRUE);
        if (owner) SetActiveWindow(owner);
        if (focus && IsWindow(focus)) SetFocus(focus);
    } catch (...) {
        // Out of memory while reporting: nothing more can be shown.
    }
}
