// The decimal separator from the user's regional settings.
#include "RegionalSettings.h"

#include <string_view>

#include "format_settings.h"

void TakeRegionalSettings() {
    wchar_t symbol[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 16);
    const std::u16string_view text(reinterpret_cast<const char16_t*>(symbol),
                                   length > 0 ? size_t(length - 1) : 0);
    halvex::FormatSettings = halvex::FormatSettingsForSymbol(text);
}

void FollowRegionalSettings(UINT message, LPARAM lParam) {
    // Explorer broadcasts TaskbarCreated when it starts again after a crash or a new sign-in of
    // the shell. A settings change made while it was down reached no one, so the settings are
    // read again then.
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    const bool intl = message == WM_SETTINGCHANGE && lParam &&
                      lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0;
    if (intl || message == taskbarCreated) TakeRegionalSettings();
}
