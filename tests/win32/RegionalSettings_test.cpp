// The decimal separator from the regional settings, at the start and as they change.
#include "Program.h"

namespace {

TEST(RegionalSettings, DecimalSeparatorComesFromTheRegionalSettingsAtStart) {
    SetDecimalSymbol(L",");
    {
        Program program;
        const WorkedExample& example = WorkedExampleOf("Button1");
        program.Compute(example, L',');
        EXPECT_TRUE(WaitUntil([&] {
            return program.TextOf(example.result.field) == WithSeparator(example.result.text, L',');
        }));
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
    const WorkedExample& example = WorkedExampleOf("Button1");
    // The worked example typed and computed with this separator: its result.
    const auto compute = [&](wchar_t separator) {
        for (const FieldAndText& typed : example.typed)
            SetWindowTextW(form.Control(typed.field), WithSeparator(typed.text, separator).c_str());
        SetWindowTextW(form.Control(example.result.field), L"");
        SendMessageW(form.Control(example.button), BM_CLICK, 0, 0);
        return Text(form.Control(example.result.field));
    };
    const auto expected = [&](wchar_t separator) {
        return WithSeparator(example.result.text, separator);
    };
    EXPECT_EQ(compute(L'.'), expected(L'.'));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    SendMessageW(form.Handle(), WM_SETTINGCHANGE, 0, LPARAM(L"Environment"));
    EXPECT_EQ(halvex::FormatSettings.DecimalSeparator, u'.');  // another area: not taken
    SendMessageW(form.Handle(), WM_SETTINGCHANGE, 0, LPARAM(L"intl"));
    EXPECT_EQ(compute(L','), expected(L','));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"."));
    SendMessageW(form.Handle(), WM_SETTINGCHANGE, 0, LPARAM(L"intl"));
    EXPECT_EQ(compute(L'.'), expected(L'.'));
}

}  // namespace
