// Text between the design tables, the core and the Win32 API.
#include "WideText.h"

std::wstring Widen(std::string_view text) {
    if (text.empty()) return {};
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(),
                                    int(wide.size())));
    return wide;
}

std::u16string TextOf(HWND control) {
    std::wstring text(size_t(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(control, text.data(), int(text.size()))));
    return {text.begin(), text.end()};
}
