// The error box: one stop box per failure, messages of any length on the screen, and the
// work of measuring a long one.
#include "Program.h"

namespace {

TEST(ErrorBox, FailuresShowOneStopBoxAndLeaveTheFieldsAsTheyWere) {
    Program program;
    struct Case {
        const wchar_t *first, *second, *message;
    };
    const Case cases[] = {
        {L"", L"", L"'' ist kein gültiger Gleitkommawert."},
        {L"1.47", L"abc", L"'abc' ist kein gültiger Gleitkommawert."},
        {L"1,4700", L"0.0014", L"'1,4700' ist kein gültiger Gleitkommawert."},
        {L"3e38", L"3e38", L"Gleitkommaüberlauf."},
        {L"1e39", L"1", L"Gleitkommaüberlauf."},
        {L"<b>&x</b>", L"1", L"'<b>&x</b>' ist kein gültiger Gleitkommawert."},
    };
    program.Click("Button8");  // the example window is disabled with the main one
    HWND example = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (example = program.Find(L"Halvex.TForm40")) != nullptr; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.message));
        program.Type("Edit4", c.first);
        program.Type("Edit5", c.second);
        program.Type("Edit6", L"earlier result");
        program.Click("Button1");
        const ErrorBox box = program.WaitForBox();
        EXPECT_EQ(box.title, L"Project31");
        EXPECT_EQ(box.message, c.message);
        EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_TRUE(box.stopIcon);
        EXPECT_FALSE(IsWindowEnabled(program.Main()));
        EXPECT_FALSE(IsWindowEnabled(example));
        program.CloseBox(box);
        EXPECT_TRUE(IsWindowEnabled(program.Main()));
        EXPECT_TRUE(IsWindowEnabled(example));
        EXPECT_EQ(program.TextOf("Edit6"), L"earlier result");
        EXPECT_EQ(program.TextOf("Edit4"), c.first);
    }
    EXPECT_EQ(program.ExitCode(), STILL_ACTIVE);
}

// The long word is of letters: Wine's edit control takes time growing with the square of a run
// of digits (100,000 take 5 to 30 s to set), which would time this box out for Wine's sake.
TEST(ErrorBox, AVeryLongMessageKeepsItsEndsAndItsButtonOnTheScreen) {
    Program program;
    for (const std::wstring& pasted : {std::wstring(100000, L'x'), [] {
                                           std::wstring words;
                                           while (words.size() < 100000) words += L"1.47 abc ";
                                           return words;
                                       }()}) {
        program.Type("Edit9", L"");
        program.Type("Edit7", pasted);
        program.Type("Edit8", L"1");
        program.Click("Button2");
        const ErrorBox box = program.WaitForBox();
        EXPECT_EQ(box.message.substr(0, 21), L"'" + pasted.substr(0, 20));
        EXPECT_TRUE(box.message.ends_with(pasted.substr(pasted.size() - 10) +
                                          L"' ist kein gültiger Gleitkommawert."));
        EXPECT_NE(box.message.find(L"\u2026"), std::wstring::npos);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(box.window, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT ok, both;
        GetWindowRect(box.ok, &ok);
        EXPECT_TRUE(IntersectRect(&both, &ok, &monitor.rcWork) && EqualRect(&both, &ok))
            << ok.left << "," << ok.top << " " << ok.right << "," << ok.bottom << " in "
            << monitor.rcWork.right << "x" << monitor.rcWork.bottom << " message "
            << box.message.size();
        program.CloseBox(box);
        EXPECT_EQ(program.TextOf("Edit7").size(), pasted.size());  // no length limit
    }
}

// A pasted 1,000,000-character word gets its box, as the same length with spaces does.
TEST(ErrorBox, AMillionCharacterWordGetsItsBox) {
    Program program;
    std::wstring spaced(1000000, L'x');
    for (size_t k = 7; k < spaced.size(); k += 8) spaced[k] = L' ';
    for (const std::wstring& pasted : {spaced, std::wstring(1000000, L'x')}) {
        program.Type("Edit4", pasted);
        program.Type("Edit5", L"1");
        program.Click("Button1");
        const ErrorBox box = program.WaitForBox();
        EXPECT_TRUE(box.message.ends_with(pasted.substr(pasted.size() - 10) +
                                          L"' ist kein gültiger Gleitkommawert."));
        program.CloseBox(box);
    }
}

// A long paste costs the box no more than its length: what surely fits is not measured, and
// never more wrapped text than a screenful, whatever the length, for Wine takes time growing
// with the square of the length to measure wrapped text. Counted in the characters measured,
// for a word and for words, at 100,000 and 1,000,000 characters.
TEST(ErrorBox, ALongPasteIsMeasuredNoMoreThanItsLength) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    const RECT workArea = {0, 0, 1280, 1024};
    const auto measured = [&](const std::wstring& message) {
        const ErrorBoxWork before = ErrorBoxWorkDone();
        FittedMessage(message, dc, font, workArea);
        const ErrorBoxWork after = ErrorBoxWorkDone();
        return ErrorBoxWork{after.onOneLine - before.onOneLine, after.wrapped - before.wrapped};
    };
    const auto words = [](size_t length) {
        std::wstring text(length, L'x');
        for (size_t k = 7; k < text.size(); k += 8) text[k] = L' ';
        return text;
    };
    const auto word = [](size_t length) { return std::wstring(length, L'x'); };
    for (const auto& [name, paste] :
         {std::pair{"a word", std::function(word)}, std::pair{"words", std::function(words)}}) {
        SCOPED_TRACE(name);
        const ErrorBoxWork tenth = measured(paste(100000)), whole = measured(paste(1000000));
        std::printf(
            "%s: characters measured for 1,000,000: %lld on one line, %lld wrapped; for "
            "100,000: %lld and %lld\n",
            name, whole.onOneLine, whole.wrapped, tenth.onOneLine, tenth.wrapped);
        EXPECT_LE(whole.wrapped, 2 * tenth.wrapped + 1000);
        EXPECT_LE(whole.onOneLine, 1000000 + 2 * tenth.onOneLine);
    }
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
}

}  // namespace

// Ctrl+C in the box puts its title, message and button on the clipboard, as the system's own
// message box does.
TEST(ErrorBox, CtrlCCopiesTheBox) {
    Program program;
    program.Type("Edit4", L"abc");
    program.Click("Button1");
    const ErrorBox box = program.WaitForBox();
    SetClipboard(L"before");
    program.Key(box.ok, VK_CONTROL);
    PostMessageW(box.ok, WM_CHAR, 3, 1);
    const std::wstring rule = L"---------------------------\r\n";
    const std::wstring expected = rule + L"Project31\r\n" + rule +
                                  L"'abc' ist kein gültiger Gleitkommawert.\r\n" + rule +
                                  L"OK   \r\n" + rule;
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == expected; })) << Narrow(Clipboard());
    program.CloseBox(box);
}
