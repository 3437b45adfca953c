// The decimal separator from the regional settings, at the start and as they change.
#include "Program.h"

namespace {

TEST(RegionalSettings, DecimalSeparatorComesFromTheRegionalSettingsAtStart) {
    SetDecimalSymbol(L",");
    {
        Program program;
        program.Type("Edit4", L"1,4700");
        program.Type("Edit5", L"0,0014");
        program.Click("Button1");
        EXPECT_TRUE(WaitUntil([&] { return program.TextOf("Edit6") == L"1,4728000164032"; }));
    }
    SetDecimalSymbol(L".");
}

// Wine keeps a process's regional settings from their first use on, so a change made by
// another process never reaches a running program there, broadcast or not. The settings are
// therefore changed inside this process (as the regional settings dialog does inside its own,
// with SetLocaleInfo) and the main window is sent the broadcast's message.
TEST(RegionalSettings, DecimalSeparatorFollowsTheSettingsChangeMessage) {
    MainWindowInProcess window(false);
    TForm38& form = window.Form();
    const auto buy = [&](const wchar_t* price, const wchar_t* pips) {
        SetWindowTextW(form.Control("Edit4"), price);
        SetWindowTextW(form.Control("Edit5"), pips);
        SetWindowTextW(form.Control("Edit6"), L"");
        SendMessageW(form.Control("Button1"), BM_CLICK, 0, 0);
        return Text(form.Control("Edit6"));
    };
    EXPECT_EQ(buy(L"1.4700", L"0.0014"), L"1.4728000164032");
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    SendMessageW(form.Handle(), WM_SETTINGCHANGE, 0, LPARAM(L"Environment"));
    EXPECT_EQ(halvex::FormatSettings.DecimalSeparator, u'.');  // another area: not taken
    SendMessageW(form.Handle(), WM_SETTINGCHANGE, 0, LPARAM(L"intl"));
    EXPECT_EQ(buy(L"1,4700", L"0,0014"), L"1,4728000164032");
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"."));
    SendMessageW(form.Handle(), WM_SETTINGCHANGE, 0, LPARAM(L"intl"));
    EXPECT_EQ(buy(L"1.4700", L"0.0014"), L"1.4728000164032");
}

}  // namespace
