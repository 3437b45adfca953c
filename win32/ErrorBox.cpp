// The error box.
#include "ErrorBox.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "FieldClipboard.h"
#include "copied_error_box.h"
#include "shown_result.h"

namespace {

ErrorBoxWork work;

// The box open on this thread, as Ctrl+C copies it.
thread_local std::u16string copied;

// Ctrl+C in the box (the character it types, which the box's loop shows this filter first)
// copies the box as the system's message boxes do; not every system's box does it itself.
LRESULT CALLBACK CopyOnCtrlC(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message->message == WM_CHAR && message->wParam == 3) {
        CopyText(message->hwnd, copied);
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

ErrorBoxWork ErrorBoxWorkDone() {
    return work;
}

std::wstring FittedMessage(const std::wstring& message, HDC dc, HFONT font, const RECT& workArea) {
    // A message box wraps only at spaces and lays its text out at a width of its own choice, so
    // the text is measured against the worst: a word must fit in a third of the screen's width,
    // and the whole, wrapped at the width of 25 average characters, in half its height.
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const int widest = (workArea.right - workArea.left) / 3;
    const int narrow = 25 * metrics.tmAveCharWidth;
    const int room = (workArea.bottom - workArea.top) / 2;
    const auto width = [&](std::wstring_view text) {
        work.onOneLine += (long long)text.size();
        RECT r = {0, 0, 0, 0};
        DrawTextW(dc, text.data(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return r.right;
    };
    const auto height = [&](std::wstring_view text) {
        work.wrapped += (long long)text.size();
        RECT r = {0, 0, narrow, 0};
        DrawTextW(dc, text.data(), int(text.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        return r.bottom;
    };
    // The longest start of text that, followed by end, still fits.
    // A start longer than a screenful of the narrowest characters cannot fit, so is not tried.
    const size_t most = size_t(widest + (room / std::max<LONG>(1, metrics.tmHeight) + 1) * narrow);
    const auto shortened = [most](std::wstring_view text, std::wstring_view end, auto fits) {
        const auto cut = [&](size_t head) {
            return std::wstring(text.substr(0, head)) + L"\u2026" + std::wstring(end);
        };
        return cut(halvex::LongestFitting(0, std::min(text.size(), most),
                                          [&](size_t head) { return fits(cut(head)); }));
    };

    // Only what might not fit is measured, so that a long paste costs no more than its length:
    // a word no longer than the widest line holds of the widest glyph, and a whole with more
    // characters than a screenful of the narrowest.
    const size_t surelyFits = size_t(widest / std::max<LONG>(1, metrics.tmMaxCharWidth));
    std::wstring shown;
    for (size_t start = 0; start < message.size();) {
        const size_t space = std::min(message.find(L' ', start), message.size());
        const std::wstring_view word(message.data() + start, space - start);
        if (word.size() <= surelyFits || width(word) <= widest) {
            shown += word;
        } else {
            const std::wstring_view end =
                word.substr(word.size() - std::min<size_t>(word.size(), 20));
            shown += shortened(word.substr(0, word.size() - end.size()), end,
                               [&](const std::wstring& w) { return width(w) <= widest; });
        }
        if (space < message.size()) shown += L' ';
        start = space + 1;
    }
    if (shown.size() > most || height(shown) > room) {
        const std::wstring end = shown.substr(shown.size() - std::min<size_t>(shown.size(), 60));
        shown = shortened(std::wstring_view(shown).substr(0, shown.size() - end.size()), end,
                          [&](const std::wstring& s) { return height(s) <= room; });
    }
    SelectObject(dc, old);
    return shown;
}

void ShowErrorBox(HWND owner, const std::wstring& title, const std::u16string& message) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    // The message box's font for the DPI of the window it comes up over.
    const UINT dpi = owner ? GetDpiForWindow(owner) : GetDpiForSystem();
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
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
    const std::u16string outer =
        std::exchange(copied, halvex::CopiedErrorBox(std::u16string(title.begin(), title.end()),
                                                     std::u16string(text.begin(), text.end())));
    HHOOK copying = SetWindowsHookExW(WH_MSGFILTER, CopyOnCtrlC, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_APPLMODAL);
    if (copying) UnhookWindowsHookEx(copying);
    copied = outer;
    for (HWND window : disabled) EnableWindow(window, TRUE);
}
