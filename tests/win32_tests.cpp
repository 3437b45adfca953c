// The Windows front end, driven from outside as a user would: the real Project31.exe is started
// and its windows are typed into, clicked and read through window messages. Only the handling
// of a regional-settings change runs the windows inside this process (see there why).
//   win32_tests <path of Project31.exe>
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Application.h"
#include "ErrorBox.h"
#include "Pictures.h"
#include "TResultEdit.h"
#include "Unit38.h"
#include "Unit38_design.h"
#include "Unit40.h"
#include "Unit40_design.h"
#include "WideText.h"
#include "text_contrast.h"
#include "utf.h"
#include "window_rules.h"

namespace {

std::wstring gProgram;

using namespace std::chrono_literals;

// Polls until the condition holds or the time (ten seconds unless told) has passed.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::steady_clock::duration patience = 10s) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::wstring Text(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_ABORTIFHUNG,
                        5000, &copied);
    text.resize(copied);
    return text;
}

std::string Narrow(const std::wstring& text) {
    return halvex::ToUtf8(std::u16string(text.begin(), text.end()));
}

std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

RECT ClientRectOf(HWND control, HWND parent) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The design's index of a control of the main window.
int IndexOf(std::string_view name) {
    int index = 0;
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.name == name) return index;
        ++index;
    }
    ADD_FAILURE() << "no control " << name;
    return -1;
}

// How many clearly red pixels a window shows on the screen: the stop icon is a red disc (the
// icons of the other kinds of box are yellow or blue).
int RedPixels(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    int red = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(memory, x, y);
            red += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return red;
}

// What an error box shows.
struct ErrorBox {
    HWND window = nullptr;
    std::wstring title, message;
    std::vector<std::wstring> buttons;
    HWND ok = nullptr;
    bool stopIcon = false;
};

// The running program and its windows.
class Program {
  public:
    // Starts a program file (Project31.exe unless told) with a show command.
    explicit Program(const std::wstring& file = gProgram, WORD show = SW_SHOWNORMAL) {
        std::wstring command = L"\"" + file + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = show;
        EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_))
            << GetLastError();
        EXPECT_TRUE(WaitUntil([&] { return (main_ = Find(L"Halvex.TForm38")) != nullptr; }));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main_) != 0; }));
    }

    ~Program() {
        if (HWND box = Box().window) PostMessageW(box, WM_COMMAND, IDOK, 0);
        PostMessageW(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    HWND Main() const { return main_; }
    HWND Control(std::string_view name) const {
        return GetDlgItem(main_, kFirstControlId + IndexOf(name));
    }
    DWORD ExitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    HANDLE Process() const { return process_.hProcess; }

    // The program's visible top-level windows of a class.
    std::vector<HWND> Windows(const wchar_t* className) const {
        struct Search {
            DWORD process;
            const wchar_t* className;
            std::vector<HWND> found;
        } search = {process_.dwProcessId, className, {}};
        EnumWindows(
            [](HWND window, LPARAM p) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(p);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == s.process && ClassOf(window) == s.className)
                    s.found.push_back(window);
                return TRUE;
            },
            LPARAM(&search));
        return search.found;
    }
    HWND Find(const wchar_t* className) const {
        const std::vector<HWND> found = Windows(className);
        return found.empty() ? nullptr : found.front();
    }

    void Type(std::string_view field, const std::wstring& text) const {
        SendMessageW(Control(field), WM_SETTEXT, 0, LPARAM(text.c_str()));
    }
    std::wstring TextOf(std::string_view field) const { return Text(Control(field)); }
    void Click(std::string_view button) const { PostMessageW(Control(button), BM_CLICK, 0, 0); }
    // A key as the focused control gets it, through the program's message loop.
    void Key(HWND control, WPARAM key) const {
        PostMessageW(control, WM_KEYDOWN, key, 1);
        PostMessageW(control, WM_KEYUP, key, 0xC0000001);
    }
    HWND Focus() const {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(process_.dwThreadId, &info);
        return info.hwndFocus;
    }
    // Puts the focus on a control the way a click does.
    void FocusOn(std::string_view name) const {
        HWND control = Control(name);
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_TRUE(WaitUntil([&] { return Focus() == control; })) << name;
    }

    ErrorBox Box() const {
        ErrorBox box;
        for (HWND window : Windows(L"#32770")) {
            if (IsWindowVisible(window)) box.window = window;
        }
        if (!box.window) return box;
        box.title = Text(box.window);
        box.message = Text(GetDlgItem(box.window, 0xFFFF));
        EnumChildWindows(
            box.window,
            [](HWND child, LPARAM p) -> BOOL {
                auto& box = *reinterpret_cast<ErrorBox*>(p);
                const LONG style = GetWindowLongW(child, GWL_STYLE);
                if (ClassOf(child) == L"Button" && IsWindowVisible(child)) {
                    box.buttons.push_back(Text(child));
                    box.ok = child;
                }
                if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                    box.stopIcon = SendMessageW(child, STM_GETICON, 0, 0) && RedPixels(child) > 100;
                }
                return TRUE;
            },
            LPARAM(&box));
        return box;
    }
    ErrorBox WaitForBox() const {
        ErrorBox box;
        // Painted: its icon shows. A long message takes a while on a busy machine.
        EXPECT_TRUE(WaitUntil([&] { return (box = Box()).window && box.stopIcon; }, 30s));
        return box;
    }
    void CloseBox(const ErrorBox& box) const {
        PostMessageW(box.ok, BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }));
    }

  private:
    PROCESS_INFORMATION process_ = {};
    HWND main_ = nullptr;
};

// The user's decimal symbol in the registry, where the regional settings keep it.
void SetDecimalSymbol(const wchar_t* symbol) {
    HKEY key;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_SET_VALUE, &key),
        ERROR_SUCCESS);
    RegSetValueExW(key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol),
                   DWORD((wcslen(symbol) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

TEST(Project31, WindowIsBuiltAsDesigned) {
    Program program;
    HWND main = program.Main();
    EXPECT_EQ(Text(main), L"Halvex - No indicators!");
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, design::TForm38::kWindow.width);
    EXPECT_EQ(client.bottom, design::TForm38::kWindow.height);
    EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongW(main, GWL_STYLE) & WS_THICKFRAME);  // no resizing by dragging
    EXPECT_TRUE(GetWindowLongW(main, GWL_STYLE) & WS_MAXIMIZEBOX);

    std::vector<RECT> placed;
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.kind == design::Kind::Picture) continue;
        SCOPED_TRACE(c.name);
        HWND control = program.Control(c.name);
        ASSERT_TRUE(control);
        const RECT r = ClientRectOf(control, main);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
        if (c.kind == design::Kind::Label) {
            // A label is sized to its caption in the system's font; the design's size is Qt's.
            EXPECT_NEAR(r.right - r.left, c.width, c.width / 10);
            EXPECT_NEAR(r.bottom - r.top, c.height, 6);
        } else {
            EXPECT_EQ(r.right - r.left, c.width);
            EXPECT_EQ(r.bottom - r.top, c.height);
        }
        if (c.kind == design::Kind::Label || c.kind == design::Kind::Button) {
            EXPECT_EQ(Text(control), Widen(c.text));
        }
        placed.push_back(r);
    }
    // Nothing overlaps, pictures included.
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.kind == design::Kind::Picture)
            placed.push_back({c.x, c.y, c.x + c.width, c.y + c.height});
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &placed[i], &placed[j])) << i << " " << j;
        }
    }
    EXPECT_EQ(Text(program.Control("Label10")), L"Open Price + (Pips * 2)  =  Sell SL");
}

TEST(Project31, EveryButtonWritesItsLevelIntoItsResultFieldOnly) {
    Program program;
    // The same inputs for every row: what each row makes of them is its operation's.
    const std::u16string first = u"1.4707", second = u"0.0014";
    for (const halvex::Button& c : halvex::kButtons) {
        if (c.action != halvex::ButtonAction::Calculate) continue;
        SCOPED_TRACE(std::string(c.button));
        // A click is posted and typing is sent, which the program takes first: so Clear is seen
        // done on a field it had to empty, before this row's fields are typed in.
        program.Type("Edit4", L"-");
        program.Click("Button7");
        ASSERT_TRUE(WaitUntil([&] { return program.TextOf("Edit4").empty(); }));
        program.Type(c.first, Wide(first));
        if (!c.second.empty()) program.Type(c.second, Wide(second));
        const halvex::TFormatSettings dot;
        const std::u16string expected = halvex::Calculate(
            c, [&](std::string_view field) { return field == c.first ? first : second; }, dot);
        program.Click(c.button);
        std::wstring shown;
        EXPECT_TRUE(WaitUntil([&] { return (shown = program.TextOf(c.result)) == Wide(expected); }))
            << "shows " << Narrow(shown) << ", box: " << Narrow(program.Box().message);
        for (std::string_view field : halvex::kClearedFields) {
            if (field == c.first || field == c.second || field == c.result) continue;
            EXPECT_EQ(program.TextOf(field), L"") << field;
        }
    }
    // The worked example of the buy stop, digit for digit.
    program.Type("Edit4", L"1.4700");
    program.Type("Edit5", L"0.0014");
    program.Click("Button1");
    EXPECT_TRUE(WaitUntil([&] { return program.TextOf("Edit6") == L"1.4728000164032"; }));
}

TEST(Project31, EnterRunsTheRowOfTheFocusedFieldOrTheFocusedButton) {
    Program program;
    const halvex::TFormatSettings dot;
    const std::wstring sellStop = Wide(halvex::SellStop(u"1.4700", u"0.0014", dot));
    const std::wstring pips = Wide(halvex::PriceToPips(u"1.47", dot));
    program.Type("Edit13", L"1.4700");
    program.Type("Edit14", L"0.0014");
    for (const char* field : {"Edit13", "Edit14", "Edit15"}) {
        SCOPED_TRACE(field);
        program.Type("Edit15", L"");
        program.FocusOn(field);
        program.Key(program.Control(field), VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return program.TextOf("Edit15") == sellStop; }));
    }
    // Tab moves through the fields and buttons in design order, around to the start.
    program.FocusOn("Edit1");
    for (int k = 1; design::TForm38::kTabOrder[k - 1]; ++k) {
        const char* next = design::TForm38::kTabOrder[k] ? design::TForm38::kTabOrder[k]
                                                         : design::TForm38::kTabOrder[0];
        program.Key(program.Focus(), VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return program.Focus() == program.Control(next); })) << next;
    }
    // Enter on a focused button presses it.
    program.Type("Edit1", L"1.47");
    program.FocusOn("Edit1");
    program.Key(program.Focus(), VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return program.Focus() == program.Control("Edit2"); }));
    program.Key(program.Focus(), VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return program.TextOf("Edit2") == pips; }));
}

// A window of the test's own, to take the activation away from the program.
HWND OtherWindow() {
    static HWND other =
        CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 200,
                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return other;
}

TEST(Project31, FocusStartsInTheFirstFieldAndComesBackWithTheWindow) {
    Program program;
    EXPECT_TRUE(WaitUntil([&] { return program.Focus() == program.Control("Edit1"); }));
    program.FocusOn("Edit5");
    program.Type("Edit5", L"0.0014");
    SendMessageW(program.Control("Edit5"), EM_SETSEL, 2, 4);
    // Away and back, as Alt+Tab does. The window manager may yet hand the program an activation
    // asked for earlier, so the other window asks again until the program has let go.
    EXPECT_TRUE(WaitUntil([&] {
        if (GetForegroundWindow() != OtherWindow()) SetForegroundWindow(OtherWindow());
        return GetForegroundWindow() == OtherWindow() &&
               program.Focus() != program.Control("Edit5");
    }));
    SetForegroundWindow(program.Main());
    EXPECT_TRUE(WaitUntil([&] { return program.Focus() == program.Control("Edit5"); }));
    DWORD start = 0, end = 0;
    SendMessageW(program.Control("Edit5"), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 4u);
    // The example window closed with Escape gives the focus back too.
    program.Click("Button8");
    HWND example = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        example = program.Find(L"Halvex.TForm40");
        return example && IsWindowVisible(example) && program.Focus() == example;
    }));
    program.Key(example, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(example); }));
    EXPECT_TRUE(WaitUntil([&] { return program.Focus() == program.Control("Button8"); }));
}

// A price typed into a field too narrow for it shows from its first character once the focus
// moves on: where the field stayed scrolled, ".4700" would read as another price.
TEST(Project31, AFieldShowsItsBeginningWhenItLosesTheFocus) {
    Program program;
    program.FocusOn("Edit13");
    for (wchar_t c : std::wstring(L"1.47000000000000000000000"))
        PostMessageW(program.Control("Edit13"), WM_CHAR, c, 1);
    const auto firstCharacterAt = [&] {
        return short(LOWORD(SendMessageW(program.Control("Edit13"), EM_POSFROMCHAR, 0, 0)));
    };
    ASSERT_TRUE(WaitUntil([&] { return firstCharacterAt() < 0; }));  // scrolled while typing
    program.Key(program.Control("Edit13"), VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return program.Focus() == program.Control("Edit14"); }));
    EXPECT_TRUE(WaitUntil([&] { return firstCharacterAt() >= 0; }));
}

TEST(Project31, FailuresShowOneStopBoxAndLeaveTheFieldsAsTheyWere) {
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

TEST(Project31, TitleComesFromTheProgramFilesName) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring copy = std::wstring(folder) + L"LEVEL.CALC.EXE";
    ASSERT_TRUE(CopyFileW(gProgram.c_str(), copy.c_str(), FALSE));
    {
        Program program(copy);
        program.Click("Button9");
        const ErrorBox box = program.WaitForBox();
        EXPECT_EQ(box.title, L"Level");
        program.CloseBox(box);
    }
    DeleteFileW(copy.c_str());
}

TEST(Project31, StartsAsTheShowCommandAsks) {
    {
        Program program(gProgram, SW_SHOWMAXIMIZED);
        EXPECT_TRUE(WaitUntil([&] { return IsZoomed(program.Main()) != 0; }));
        // Maximized, the controls keep their places.
        const design::Control& c = design::TForm38::kControls[IndexOf("Button1")];
        const RECT r = ClientRectOf(program.Control("Button1"), program.Main());
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
    }
    {
        Program program(gProgram, SW_SHOWMINNOACTIVE);
        EXPECT_TRUE(WaitUntil([&] { return IsIconic(program.Main()) != 0; }));
    }
}

// The long word is of letters: Wine's edit control takes time growing with the square of a run
// of digits (100,000 take 5 to 30 s to set), which would time this box out for Wine's sake.
TEST(Project31, AVeryLongMessageKeepsItsEndsAndItsButtonOnTheScreen) {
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
TEST(Project31, AMillionCharacterWordGetsItsBox) {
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
TEST(Project31, ALongPasteIsMeasuredNoMoreThanItsLength) {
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

TEST(Project31, ClearEmptiesEveryField) {
    Program program;
    for (std::string_view field : halvex::kClearedFields) program.Type(field, L"1.5");
    program.Click("Button8");
    HWND example = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (example = program.Find(L"Halvex.TForm40")) != nullptr; }));
    program.Click("Button7");
    EXPECT_TRUE(WaitUntil([&] {
        for (std::string_view field : halvex::kClearedFields) {
            if (!program.TextOf(field).empty()) return false;
        }
        return true;
    }));
    EXPECT_TRUE(IsWindowVisible(example));  // the example window is not the main window's field
}

TEST(Project31, ExampleWindowIsMadeOnceAndComesBackWhereItWasLeft) {
    Program program;
    // Sent, not posted: each click has been handled when the call returns.
    for (int k = 0; k < 3; ++k) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(program.Control("Button8"), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 30000,
                            &result);
    }
    HWND example = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (example = program.Find(L"Halvex.TForm40")) != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(example) != 0; }));
    EXPECT_EQ(program.Windows(L"Halvex.TForm40").size(), 1u);
    EXPECT_EQ(GetWindow(example, GW_OWNER), program.Main());
    EXPECT_EQ(Text(example), L"Form40");
    RECT client;
    GetClientRect(example, &client);
    EXPECT_EQ(client.right, design::TForm40::kWindow.width);
    EXPECT_EQ(client.bottom, design::TForm40::kWindow.height);

    SetWindowPos(example, nullptr, 120, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT moved;
    ASSERT_TRUE(WaitUntil([&] {
        GetWindowRect(example, &moved);
        return moved.left == 120 && moved.top == 40;
    }));
    PostMessageW(example, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(example); }));
    EXPECT_TRUE(IsWindow(example));  // hidden, not destroyed
    EXPECT_EQ(program.ExitCode(), STILL_ACTIVE);
    program.Click("Button8");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(example) != 0; }));
    // Back where it was left, once the window manager has placed it.
    RECT again;
    EXPECT_TRUE(WaitUntil([&] {
        GetWindowRect(example, &again);
        return EqualRect(&again, &moved) != 0;
    })) << again.left
        << "," << again.top << " where it was left at " << moved.left << "," << moved.top;
    EXPECT_EQ(program.Windows(L"Halvex.TForm40").size(), 1u);

    // Closing the main window ends the program, the example window open or not.
    PostMessageW(program.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.Process(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(program.ExitCode(), 0u);
}

// The pixels of a 32-bit bitmap, or of a part of the screen copied into one, row by row.
std::vector<DWORD> PixelsOf(HBITMAP bitmap) {
    BITMAP b = {};
    GetObjectW(bitmap, sizeof b, &b);
    const auto* bits = static_cast<const DWORD*>(b.bmBits);
    std::vector<DWORD> pixels(bits, bits + size_t(b.bmWidth) * size_t(b.bmHeight));
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// A 32-bit bitmap of this size, its top row first, for PixelsOf.
HBITMAP TopDownBitmap(SIZE size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

std::vector<DWORD> ScreenPixels(POINT corner, SIZE size) {
    HBITMAP copy = TopDownBitmap(size);
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, size.cx, size.cy, screen, corner.x, corner.y, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    std::vector<DWORD> pixels = PixelsOf(copy);
    DeleteObject(copy);
    return pixels;
}

// The top and bottom 40 rows of a window's client area as the screen shows them: after a
// scroll one of them is a part just painted, the other a part moved.
struct Rows {
    LONG width = 0;
    std::vector<DWORD> pixels;
    bool operator==(const Rows&) const = default;
};

Rows EdgeRows(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT top = {0, 0}, bottom = {0, client.bottom - 40};
    ClientToScreen(window, &top);
    ClientToScreen(window, &bottom);
    Rows rows = {client.right, ScreenPixels(top, {client.right, 40})};
    const std::vector<DWORD> lower = ScreenPixels(bottom, {client.right, 40});
    rows.pixels.insert(rows.pixels.end(), lower.begin(), lower.end());
    return rows;
}

// The share of pixels that differ clearly, by more than 64 in a colour channel, between two
// views of the same place: what a person sees change.
double ClearlyDifferent(const Rows& a, const Rows& b) {
    if (a.width != b.width || a.pixels.size() != b.pixels.size()) return 1;
    size_t different = 0;
    for (size_t k = 0; k < a.pixels.size(); ++k) {
        const DWORD p = a.pixels[k], q = b.pixels[k];
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        different += most > 64;
    }
    return double(different) / double(std::max<size_t>(1, a.pixels.size()));
}

// The share of 8 by 8 blocks whose average colour differs clearly, by more than 24 in a
// channel, between two views of the same place: what a person sees change, where the pixels
// of a picture drawn at another phase of its scaling differ but look the same.
double BlocksDifferent(const Rows& a, const Rows& b) {
    if (a.width != b.width || a.pixels.size() != b.pixels.size()) return 1;
    const LONG height = LONG(a.pixels.size()) / a.width;
    size_t blocks = 0, different = 0;
    for (LONG top = 0; top + 8 <= height; top += 8) {
        for (LONG left = 0; left + 8 <= a.width; left += 8) {
            int sums[2][3] = {};
            for (LONG y = top; y < top + 8; ++y) {
                for (LONG x = left; x < left + 8; ++x) {
                    const size_t k = size_t(y * a.width + x);
                    for (int c = 0; c < 3; ++c) {
                        sums[0][c] += int((a.pixels[k] >> (8 * c)) & 0xFF);
                        sums[1][c] += int((b.pixels[k] >> (8 * c)) & 0xFF);
                    }
                }
            }
            bool differs = false;
            for (int c = 0; c < 3; ++c) differs |= std::abs(sums[0][c] - sums[1][c]) > 24 * 64;
            different += differs;
            ++blocks;
        }
    }
    return double(different) / double(std::max<size_t>(1, blocks));
}

// Reads until two reads in a row, 100 ms apart, agree and are what is wanted: the program has
// painted and the screen shows it, however busy the machine.
template <class Read, class Value = std::invoke_result_t<Read>>
bool Settled(const Read& read, Value& value, const std::function<bool(const Value&)>& wanted) {
    Value last;
    return WaitUntil(
        [&] {
            value = read();
            if (value == last && wanted(value)) return true;
            last = value;
            Sleep(100);
            return false;
        },
        30s);
}

bool Settled(HWND window, Rows& rows, const std::function<bool(const Rows&)>& wanted) {
    return Settled([&] { return EdgeRows(window); }, rows, wanted);
}

// Pixels that are not all of one colour: something painted, not an empty window or field.
bool ShowsSomething(const std::vector<DWORD>& pixels) {
    return std::adjacent_find(pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
}

// The system's pixels per inch, as Windows keeps them for the user.
void SetLogPixels(DWORD dpi) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof dpi);
    RegCloseKey(key);
}

TEST(Project31, LayoutScalesWithThePixelsPerInch) {
    SetLogPixels(144);
    {
        Program program;
        RECT client;
        GetClientRect(program.Main(), &client);
        EXPECT_EQ(client.right, MulDiv(design::TForm38::kWindow.width, 144, 96));
        EXPECT_EQ(client.bottom, MulDiv(design::TForm38::kWindow.height, 144, 96));
        for (const char* name : {"Edit4", "Edit6", "Button1", "Button8"}) {
            SCOPED_TRACE(name);
            const design::Control& c = design::TForm38::kControls[IndexOf(name)];
            const RECT r = ClientRectOf(program.Control(name), program.Main());
            EXPECT_EQ(r.left, MulDiv(c.x, 144, 96));
            EXPECT_EQ(r.top, MulDiv(c.y, 144, 96));
            EXPECT_EQ(r.right - r.left, MulDiv(c.width, 144, 96));
            EXPECT_EQ(r.bottom - r.top, MulDiv(c.height, 144, 96));
        }
        // Labels grow with their fonts.
        const design::Control& title = design::TForm38::kControls[IndexOf("Label1")];
        const RECT r = ClientRectOf(program.Control("Label1"), program.Main());
        EXPECT_NEAR(r.right - r.left, title.width * 3 / 2, title.width / 8);
        program.Type("Edit4", L"1.4700");
        program.Type("Edit5", L"0.0014");
        program.Click("Button1");
        EXPECT_TRUE(WaitUntil([&] { return program.TextOf("Edit6") == L"1.4728000164032"; }));

        // The example window, 1.5 times its design height, is taller than this screen: it fits
        // the screen and scrolls to show the rest of the picture.
        program.Click("Button8");
        HWND example = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (example = program.Find(L"Halvex.TForm40")) != nullptr; }));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(example) != 0; }));
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(example, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT frame, both;
        GetWindowRect(example, &frame);
        EXPECT_EQ(frame.bottom - frame.top, monitor.rcWork.bottom - monitor.rcWork.top);
        EXPECT_TRUE(GetWindowLongW(example, GWL_STYLE) & WS_VSCROLL);
        EXPECT_FALSE(GetWindowLongW(example, GWL_STYLE) & WS_HSCROLL);  // the width fits
        RECT inside;
        GetClientRect(example, &inside);
        EXPECT_EQ(inside.right, MulDiv(design::TForm40::kWindow.width, 144, 96));
        SetWindowPos(example, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Moved, as far as the window manager's answer too: the place holds across a round
        // trip through the program and 100 ms.
        RECT last = {};
        ASSERT_TRUE(WaitUntil([&] {
            GetWindowRect(example, &frame);
            const bool settled = EqualRect(&frame, &last) &&
                                 IntersectRect(&both, &frame, &monitor.rcWork) &&
                                 EqualRect(&both, &frame);
            last = frame;
            DWORD_PTR result = 0;
            SendMessageTimeoutW(example, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
            if (!settled) Sleep(100);
            return settled;
        }));
        // After every scroll the window shows what a whole repaint shows there, and scrolled
        // back it shows what it showed. Not to the pixel: the picture is scaled down from the
        // 2x drawing (HALFTONE), and scrolled by a number of pixels that is not a whole number
        // of its own, it is drawn at another phase of its scaling, whose anti-aliasing differs
        // at every edge, as a person does not see. So against a whole repaint it is compared
        // by the average colours of 8 by 8 blocks (up to 2 % may differ clearly, by 24: a part
        // left unpainted differs in 5 %, the phase in up to 0.6 %); scrolled back, at the same
        // phase again, pixel by pixel (up to 0.2 % may differ by more than 64: the picture one
        // row off differs so in 2 %).
        const auto alike = [](const Rows& a, const Rows& b) {
            return ClearlyDifferent(a, b) <= 0.002;
        };
        // The whole window painted again, synchronously, and on the screen: what it should
        // show. (Right after a move, under load, the screen still shows what was there.)
        const auto repainted = [&] {
            RedrawWindow(example, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            Rows whole;
            EXPECT_TRUE(
                Settled(example, whole, [](const Rows& r) { return ShowsSomething(r.pixels); }));
            return whole;
        };
        const Rows top = repainted();
        Rows shown = top;
        const auto scroll = [&](const std::function<void()>& action, const char* what) {
            SCOPED_TRACE(what);
            const Rows before = shown;
            action();
            EXPECT_TRUE(Settled(example, shown, [&](const Rows& r) { return !alike(r, before); }));
            EXPECT_LE(BlocksDifferent(shown, repainted()), 0.02);
        };
        scroll([&] { PostMessageW(example, WM_VSCROLL, SB_BOTTOM, 0); }, "to the bottom");
        scroll([&] { PostMessageW(example, WM_VSCROLL, SB_TOP, 0); }, "to the top");
        EXPECT_TRUE(alike(shown, top)) << ClearlyDifferent(shown, top);
        // The keys scroll it too.
        for (const auto& [key, name] :
             {std::pair{WPARAM(VK_END), "End"}, std::pair{WPARAM(VK_NEXT), "Page Down"},
              std::pair{WPARAM(VK_DOWN), "Down"}}) {
            scroll([&] { program.Key(example, key); }, name);
            scroll([&] { program.Key(example, VK_HOME); }, "Home");
            EXPECT_TRUE(alike(shown, top)) << name << ": " << ClearlyDifferent(shown, top);
        }
    }
    SetLogPixels(96);
}

// At 192 pixels per inch a picture shows the picture drawn at twice the size pixel for pixel,
// not its 1x picture enlarged.
TEST(Project31, PicturesAtTwiceTheScaleAreTheOnesDrawnForIt) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));  // for WIC
    SetLogPixels(192);
    {
        Program program;
        SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const design::Control& c = design::TForm38::kControls[IndexOf("Image1")];
        const std::string file = design::PictureAt(c.picture, 2);
        const std::vector<DWORD> sharp = PixelsOf(Picture(file.c_str()));
        const SIZE size = PictureSize(Picture(file.c_str()));
        ASSERT_EQ(size.cx, 2 * PictureSize(Picture(c.picture)).cx);
        // The control's part of the picture, from its top-left corner.
        const SIZE shown = {std::min<LONG>(size.cx, 2 * c.width),
                            std::min<LONG>(size.cy, 2 * c.height)};
        std::vector<DWORD> expected;
        for (LONG y = 0; y < shown.cy; ++y) {
            for (LONG x = 0; x < shown.cx; ++x) expected.push_back(sharp[size_t(y * size.cx + x)]);
        }
        POINT corner = {2 * c.x, 2 * c.y};
        ClientToScreen(program.Main(), &corner);
        EXPECT_TRUE(WaitUntil([&] { return ScreenPixels(corner, shown) == expected; }))
            << c.picture << " at " << corner.x << "," << corner.y;
    }
    SetLogPixels(96);
}

// At 120 pixels per inch (125 %, the commonest laptop setting) a picture shows the one drawn at
// twice the size scaled down smoothly, not its 1x picture enlarged, which looks soft.
TEST(Project31, PicturesAt125PercentAreTheSharpOnesScaledDown) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));  // for WIC
    SetLogPixels(120);
    {
        Program program;
        SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const design::Control& c = design::TForm38::kControls[IndexOf("Image1")];
        ASSERT_GE(c.x, 0);
        // The control's part of a picture drawn at `drawnAt`, scaled smoothly to 125 %.
        const auto at125 = [&](const std::string& file, int drawnAt) {
            HBITMAP picture = Picture(file.c_str());
            const SIZE size = PictureSize(picture);
            const int width = std::min<int>(size.cx / drawnAt, c.width);
            const int height = std::min<int>(size.cy / drawnAt, c.height);
            const SIZE out = {MulDiv(width, 120, 96), MulDiv(height, 120, 96)};
            HBITMAP scaled = TopDownBitmap(out);
            HDC target = CreateCompatibleDC(nullptr), source = CreateCompatibleDC(nullptr);
            HGDIOBJ oldTarget = SelectObject(target, scaled),
                    oldSource = SelectObject(source, picture);
            SetStretchBltMode(target, HALFTONE);
            StretchBlt(target, 0, 0, out.cx, out.cy, source, 0, 0, width * drawnAt,
                       height * drawnAt, SRCCOPY);
            SelectObject(target, oldTarget);
            SelectObject(source, oldSource);
            DeleteDC(target);
            DeleteDC(source);
            Rows rows = {out.cx, PixelsOf(scaled)};
            DeleteObject(scaled);
            return rows;
        };
        const Rows sharp = at125(design::PictureAt(c.picture, 2), 2), soft = at125(c.picture, 1);
        ASSERT_GT(ClearlyDifferent(sharp, soft), 0.002) << "the two would look alike";
        POINT corner = {MulDiv(c.x, 120, 96), MulDiv(c.y, 120, 96)};
        ClientToScreen(program.Main(), &corner);
        const SIZE size = {sharp.width, LONG(sharp.pixels.size()) / sharp.width};
        Rows shown;
        const std::function<bool(const Rows&)> likeSharp = [&](const Rows& r) {
            return ClearlyDifferent(r, sharp) <= 0.002;
        };
        EXPECT_TRUE(Settled(
            [&] {
                return Rows{size.cx, ScreenPixels(corner, size)};
            },
            shown, likeSharp))
            << c.picture << ": " << ClearlyDifferent(shown, sharp) << " differs clearly, "
            << ClearlyDifferent(shown, soft) << " from the enlarged 1x picture";
    }
    SetLogPixels(96);
}

// What is wrong with the focus mark beside a control, read along its middle row from 8 pixels
// left of it to its own edge: bands at least 2 px wide, each at least 3:1 against what it
// touches (the control's edge, the other band, the window); "" when nothing is.
std::string FocusMarkFault(const Rows& row, design::Rgb window) {
    std::vector<std::pair<design::Rgb, int>> runs;  // from the control's edge outwards
    for (auto pixel = row.pixels.rbegin(); pixel != row.pixels.rend(); ++pixel) {
        const design::Rgb c = {BYTE(*pixel >> 16), BYTE(*pixel >> 8), BYTE(*pixel)};
        if (!runs.empty() && runs.back().first == c)
            ++runs.back().second;
        else
            runs.push_back({c, 1});
        if (c == window && runs.size() > 1) break;
    }
    if (runs.size() < 3 || !(runs.back().first == window)) return "no mark";
    for (size_t k = 1; k < runs.size(); ++k) {
        if (design::ContrastRatio(runs[k - 1].first, runs[k].first) < 3)
            return "band " + std::to_string(k) + " under 3:1";
        if (k + 1 < runs.size() && runs[k].second < 2)
            return "band " + std::to_string(k) + " under 2 px";
    }
    return "";
}

TEST(Project31, AFocusMarkFoundAtAGlance) {
    Program program;
    const design::Rgb window = design::RgbOf(design::TForm38::kWindow.background);
    // The row beside a control as the screen shows it.
    const auto beside = [&](const char* name) {
        const RECT r = ClientRectOf(program.Control(name), program.Main());
        POINT corner = {r.left - 8, (r.top + r.bottom) / 2};
        ClientToScreen(program.Main(), &corner);
        return Rows{9, ScreenPixels(corner, {9, 1})};
    };
    const std::function<bool(const Rows&)> marked = [&](const Rows& r) {
        return FocusMarkFault(r, window).empty();
    };
    program.FocusOn("Edit4");
    Rows row;
    EXPECT_TRUE(Settled([&] { return beside("Edit4"); }, row, marked))
        << "Edit4: " << FocusMarkFault(row, window);
    // A button, reached by the keyboard; the field's mark goes.
    program.FocusOn("Edit21");
    program.Key(program.Control("Edit21"), VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return program.Focus() == program.Control("Button1"); }));
    EXPECT_TRUE(Settled([&] { return beside("Button1"); }, row, marked))
        << "Button1: " << FocusMarkFault(row, window);
    const std::function<bool(const Rows&)> unmarked = [&](const Rows& r) {
        return FocusMarkFault(r, window) == "no mark";
    };
    EXPECT_TRUE(Settled([&] { return beside("Edit4"); }, row, unmarked));
}

// The system colours of the user's scheme, where Windows keeps them and Wine reads them when a
// program starts; gives back the former ones when it goes.
class SchemeColours {
  public:
    explicit SchemeColours(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> set) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
        for (const auto& [name, value] : set) {
            wchar_t old[64] = {};
            DWORD size = sizeof old;
            const bool had =
                RegQueryValueExW(key_, name, nullptr, nullptr, LPBYTE(old), &size) == ERROR_SUCCESS;
            former_.push_back({name, had ? std::optional<std::wstring>(old) : std::nullopt});
            Write(name, value);
        }
    }
    ~SchemeColours() {
        for (const auto& [name, value] : former_) {
            if (value)
                Write(name.c_str(), value->c_str());
            else
                RegDeleteValueW(key_, name.c_str());
        }
        RegCloseKey(key_);
    }

  private:
    void Write(const wchar_t* name, const wchar_t* value) {
        RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD((wcslen(value) + 1) * sizeof(wchar_t)));
    }
    HKEY key_ = nullptr;
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> former_;
};

// The pixels of a window as the screen shows them.
std::vector<COLORREF> ScreenPixels(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = r.top + 3; y < r.bottom - 3; ++y) {
        for (int x = r.left + 3; x < r.right - 3; ++x) pixels.push_back(GetPixel(screen, x, y));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

// In a dark scheme (High Contrast Black's colours) the values in the fields stay readable: the
// text and the background the field shows reach a contrast of 4.5:1.
TEST(Project31, FieldsStayReadableInADarkScheme) {
    const SchemeColours scheme({{L"Window", L"0 0 0"},
                                {L"WindowText", L"255 255 255"},
                                {L"ButtonFace", L"0 0 0"},
                                {L"ButtonText", L"255 255 255"},
                                {L"Highlight", L"26 235 255"},
                                {L"HighlightText", L"0 0 0"}});
    Program program;
    program.Type("Edit1", L"1.47");
    program.Type("Edit4", L"1.4700");
    program.Type("Edit5", L"0.0014");
    program.Click("Button1");
    program.Click("Button9");
    program.Type("Edit13", L"1.4700");
    program.Type("Edit14", L"0.0014");
    program.Click("Button4");
    ASSERT_TRUE(WaitUntil([&] { return !program.TextOf("Edit15").empty(); }));
    program.FocusOn("Edit20");
    for (const char* field : {"Edit1", "Edit2", "Edit4", "Edit6", "Edit13", "Edit15"}) {
        SCOPED_TRACE(field);
        // Once painted: two reads in a row agree and show some text.
        std::vector<COLORREF> shown;
        EXPECT_TRUE(Settled([&] { return ScreenPixels(program.Control(field)); }, shown,
                            std::function<bool(const std::vector<COLORREF>&)>(ShowsSomething)));
        std::vector<design::Rgb> pixels;
        for (COLORREF c : shown) pixels.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
        EXPECT_GE(TextContrast(pixels), 4.5);
    }
}

TEST(Project31, DecimalSeparatorComesFromTheRegionalSettingsAtStart) {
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
TEST(Project31, DecimalSeparatorFollowsTheSettingsChangeMessage) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));  // pictures
    TApplication application;
    TForm38 form;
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

// A window's client area as the screen shows it.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[size_t(y * width + x)]; }
    bool operator==(const Picture&) const = default;
};
Picture Shown(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    Picture picture{r.right, r.bottom, {}};
    HDC dc = GetDC(window);
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) picture.pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(window, dc);
    return picture;
}

// The columns of a picture that hold ink (anything but the background), as the piece of the
// picture from the first to the last of them.
Picture Ink(const Picture& p) {
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    int first = p.width, last = -1;
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            if (p.At(x, y) == background) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    Picture ink{std::max(0, last - first + 1), p.height, {}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = first; x <= last; ++x) ink.pixels.push_back(p.At(x, y));
    }
    return ink;
}

// Where a piece shows inside a picture of the same height: the leftmost column, or -1.
int Find(const Picture& piece, const Picture& in, int from = 0) {
    for (int left = from; left + piece.width <= in.width; ++left) {
        bool same = true;
        for (int y = 0; y < in.height && same; ++y) {
            for (int x = 0; x < piece.width && same; ++x)
                same = piece.At(x, y) == in.At(left + x, y);
        }
        if (same) return left;
    }
    return -1;
}

// A stock edit control's parent that colours it as the main window colours a result field.
LRESULT CALLBACK StockParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT) {
        SetTextColor(HDC(wParam), COLORREF(GetWindowLongPtrW(window, GWLP_USERDATA)));
        SetBkColor(HDC(wParam), GetSysColor(COLOR_WINDOW));
        return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// What a screen reader hears of a window: its accessible object's name and description, as the
// window hands the object out. (Wine cannot hand it to another process, so this runs inside.)
std::pair<std::wstring, std::wstring> AccessibleText(HWND window) {
    const LRESULT handed = SendMessageW(window, WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT));
    IAccessible* object = nullptr;
    if (!handed || FAILED(ObjectFromLresult(handed, __uuidof(IAccessible), 0,
                                            reinterpret_cast<void**>(&object))))
        return {L"(none)", L"(none)"};
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, description = nullptr;
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    std::pair<std::wstring, std::wstring> texts = {name ? name : L"",
                                                   description ? description : L""};
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return texts;
}

TEST(Project31, ScreenReadersHearTheDesignsNames) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TApplication application;
    TForm38 form;
    int named = 0;
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.kind == design::Kind::Picture || !*c.accessibleName) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccessibleText(form.Control(c.name)).first, Widen(c.accessibleName));
        ++named;
    }
    int focusable = 0;  // every field and button: what the tab order holds
    for (const char* const* name = design::TForm38::kTabOrder; *name; ++name) ++focusable;
    EXPECT_EQ(named, focusable);
    // The two take-profit buttons (and the two stop-loss ones) no longer sound alike.
    EXPECT_NE(AccessibleText(form.Control("Button2")).first,
              AccessibleText(form.Control("Button5")).first);

    // The example window is its picture: its name and the description of its numbers.
    TForm40 example(form.Handle());
    const design::Control& picture = design::TForm40::kControls[0];
    ASSERT_EQ(picture.kind, design::Kind::Picture);
    const auto [name, description] = AccessibleText(example.Handle());
    EXPECT_EQ(name, Widen(picture.accessibleName));
    EXPECT_EQ(description, Widen(picture.accessibleDescription));
    EXPECT_NE(description.find(L"1.46720004081726"), std::wstring::npos);
}

// A window property must not outlive the window it is set on: the result fields' tooltip is
// kept in one, which goes with the fields.
TEST(Project31, TheTooltipPropertyGoesWithTheResultFields) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TApplication application;
    TForm38 form;
    EXPECT_NE(GetPropW(form.Handle(), L"Halvex.ResultTooltip"), nullptr);
    DestroyWindow(form.Control("Edit2"));
    EXPECT_EQ(GetPropW(form.Handle(), L"Halvex.ResultTooltip"), nullptr);
}

TEST(Project31, CutResultsShowTheirBeginningAndExponentAndStayWhole) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TApplication application;
    TForm38 form;
    ShowWindow(form.Handle(), SW_SHOW);
    const struct {
        const char* field;
        const wchar_t* text;
        const wchar_t *start, *end;  // what must show at the left and at the right when cut
    } cases[] = {
        // The Pips result is too narrow for even "9…E-5": that form is cut, its 5 fading.
        {"Edit2", L"9.99999974737875E-5", L"9", L"E-"},
        {"Edit6", L"3.00000000549776E38", L"3.0", L"E38"},
        {"Edit9", L"101", nullptr, nullptr},  // fits
        // Without an exponent: as a stock field from the beginning, the cut character faded;
        // the worked examples' results, and one that is longer.
        {"Edit6", L"1.4728000164032", L"", L""},
        {"Edit9", L"2.94280004501343", L"", L""},
        {"Edit12", L"1.4679000377655", L"", L""},
        {"Edit15", L"1.46720004081726", L"", L""},
        {"Edit18", L"-0.00279997661709785", L"", L""},
        {"Edit21", L"1.47350001335144", L"", L""},
        {"Edit2", L"14.7000007629395", L"", L""},
        {"Edit15", L"1.47000002861023", L"", L""},
    };
    WNDCLASSW type = {};
    type.lpfnWndProc = StockParent;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"Halvex.Test.StockParent";
    RegisterClassW(&type);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        HWND field = form.Control(c.field);
        SetWindowTextW(field, c.text);
        SetFocus(form.Control("Edit1"));
        UpdateWindow(form.Handle());
        const Picture shown = Shown(field);
        EXPECT_EQ(Text(field), c.text);  // whole, for copying and for assistive technology

        // The tooltip has the whole text where it is cut, and none where it fits.
        NMTTDISPINFOW request = {};
        request.hdr.idFrom = UINT_PTR(field);
        request.hdr.code = TTN_GETDISPINFOW;
        request.uFlags = TTF_IDISHWND;
        SendMessageW(form.Handle(), WM_NOTIFY, 0, LPARAM(&request));

        // A stock field of the same font, colour and size shows the pieces to look for.
        RECT r;
        GetWindowRect(field, &r);
        HWND parent = CreateWindowExW(WS_EX_TOPMOST, type.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                                      0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                      type.hInstance, nullptr);
        const design::Control& d = design::TForm38::kControls[IndexOf(c.field)];
        SetWindowLongPtrW(parent, GWLP_USERDATA, RGB(d.colour.red, d.colour.green, d.colour.blue));
        HWND stock = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                     WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, r.right - r.left,
                                     r.bottom - r.top, parent, nullptr, type.hInstance, nullptr);
        SendMessageW(stock, WM_SETFONT, SendMessageW(field, WM_GETFONT, 0, 0), FALSE);
        const auto stockShows = [&](const wchar_t* text) {
            SetWindowTextW(stock, text);
            UpdateWindow(stock);
            return Shown(stock);
        };
        const Picture whole = stockShows(c.text);
        // Where the stock field's last whole character ends: the cut one starts after it.
        RECT line;
        SendMessageW(stock, EM_GETRECT, 0, LPARAM(&line));
        int wholeEnd = 0, lastWholeStart = 0;
        for (size_t k = 1; k < wcslen(c.text); ++k) {
            const int x = short(LOWORD(SendMessageW(stock, EM_POSFROMCHAR, k, 0)));
            if (x <= line.right) lastWholeStart = std::exchange(wholeEnd, x);
        }
        const auto columns = [](const Picture& p, int width) {
            Picture left{width, p.height, {}};
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < width; ++x) left.pixels.push_back(p.At(x, y));
            }
            return left;
        };
        HDC dc = GetDC(stock);
        HGDIOBJ oldFont = SelectObject(dc, HFONT(SendMessageW(field, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, c.text, int(wcslen(c.text)), &extent);
        SelectObject(dc, oldFont);
        ReleaseDC(stock, dc);
        const bool fits = extent.cx <= line.right - line.left;
        EXPECT_EQ(std::wstring(request.lpszText), fits ? L"" : c.text);
        if (fits) {
            EXPECT_FALSE(c.start && *c.start) << "fits, though cut in the test";
            EXPECT_EQ(shown, whole);
        } else if (!c.start) {
            ADD_FAILURE() << "cut, though it fits in the test";
        } else if (!*c.start) {
            // Every whole character a stock field shows but the last, which may fade where the
            // edge falls between two, and then the cut one fading out.
            EXPECT_EQ(columns(shown, lastWholeStart), columns(whole, lastWholeStart));
            EXPECT_NE(shown, whole) << "the cut does not show";
        } else {
            // Cut, it shows its first characters where a field shows them, then an ellipsis,
            // then its exponent, each whole; a stock field would cut a digit in half.
            EXPECT_NE(shown, whole);
            const Picture start = Ink(stockShows(c.start));
            const int at = Find(start, shown);
            EXPECT_EQ(at, Find(start, whole));
            const int ellipsis = Find(Ink(stockShows(L"\u2026")), shown, at + start.width);
            EXPECT_GT(ellipsis, at) << "no ellipsis after the first characters";
            if (*c.end) {
                const Picture end = Ink(stockShows(c.end));
                EXPECT_GT(Find(end, shown, ellipsis), ellipsis) << "no exponent after the ellipsis";
            }
        }
        // With the focus, the field shows its text itself, as a stock field does.
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, 0);
        HideCaret(field);
        UpdateWindow(field);
        EXPECT_EQ(Shown(field), whole);
        DestroyWindow(parent);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_tests <path of Project31.exe>\n");
        return 2;
    }
    // A path of the build machine reaches Wine as a path on its drive Z:.
    for (const char* c = argv[1]; *c; ++c) gProgram += *c == '/' ? L'\\' : wchar_t(*c);
    if (argv[1][0] == '/') gProgram = L"Z:" + gProgram;
    return RUN_ALL_TESTS();
}

// Whatever its width, a cut result shows that it is cut, also where the edge falls just between
// two characters and no character is cut in two: at every width from a few characters to one
// the text misses by a pixel, it differs from a stock field of the same font and size.
TEST(Project31, CutResultsShowTheCutAtEveryWidth) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TApplication application;
    TForm38 form;
    ShowWindow(form.Handle(), SW_SHOW);
    const wchar_t* text = L"1.47350001335144";
    HWND field = form.Control("Edit21");
    SetWindowTextW(field, text);
    SetFocus(form.Control("Edit1"));
    WNDCLASSW type = {};
    type.lpfnWndProc = StockParent;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"Halvex.Test.StockParentWidths";
    RegisterClassW(&type);
    RECT r;
    GetWindowRect(field, &r);
    const int height = r.bottom - r.top;
    HWND parent = CreateWindowExW(WS_EX_TOPMOST, type.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0,
                                  0, 400, height, nullptr, nullptr, type.hInstance, nullptr);
    const design::Control& d = design::TForm38::kControls[IndexOf("Edit21")];
    SetWindowLongPtrW(parent, GWLP_USERDATA, RGB(d.colour.red, d.colour.green, d.colour.blue));
    HWND stock =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0,
                        0, 100, height, parent, nullptr, type.hInstance, nullptr);
    SendMessageW(stock, WM_SETFONT, SendMessageW(field, WM_GETFONT, 0, 0), FALSE);
    HDC dc = GetDC(stock);
    HGDIOBJ oldFont = SelectObject(dc, HFONT(SendMessageW(field, WM_GETFONT, 0, 0)));
    SIZE all = {}, few = {};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &all);
    GetTextExtentPoint32W(dc, text, 3, &few);
    SelectObject(dc, oldFont);
    ReleaseDC(stock, dc);
    // The fields' frames and margins take more than 4 pixels and less than 12.
    for (int width = few.cx + 12; width < all.cx + 4; ++width) {
        SCOPED_TRACE(width);
        SetWindowPos(field, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(stock, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        InvalidateRect(field, nullptr, TRUE);
        UpdateWindow(field);
        UpdateWindow(stock);
        EXPECT_NE(Shown(field), Shown(stock));
    }
    DestroyWindow(parent);
}

// A cut result draws nothing past its text's rectangle, at every width and at 96, 120, 144 and
// 192 pixels per inch (the window laid out anew for each, as on a monitor of that DPI): the
// field's right margin stays its background, so that the fade is the last thing it shows and
// no stroke of a next character makes the cut result read whole.
TEST(Project31, ACutResultDrawsNothingInItsMargin) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TApplication application;
    TForm38 form;
    ShowWindow(form.Handle(), SW_SHOW);
    HWND field = form.Control("Edit21");
    SetWindowTextW(field, L"1.47350001335144");
    SetFocus(form.Control("Edit1"));
    for (UINT dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        RECT suggested = {0, 0, 0, 0};
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
        RECT frame;
        GetWindowRect(field, &frame);
        const int height = frame.bottom - frame.top, full = frame.right - frame.left;
        int margins = 0;
        for (int width = full / 3; width <= full; ++width) {
            SetWindowPos(field, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
            InvalidateRect(field, nullptr, TRUE);
            UpdateWindow(field);
            RECT client, line;
            GetClientRect(field, &client);
            SendMessageW(field, EM_GETRECT, 0, LPARAM(&line));
            HDC dc = GetDC(field);
            const COLORREF background = GetPixel(dc, 0, 0);
            int inked = 0;
            for (int x = line.right; x < client.right; ++x) {
                for (int y = 0; y < client.bottom; ++y) inked += GetPixel(dc, x, y) != background;
            }
            ReleaseDC(field, dc);
            EXPECT_EQ(inked, 0) << "at a width of " << width;
            margins += line.right < client.right;
        }
        EXPECT_GT(margins, 0) << "no margin to keep blank";
    }
}

// A result of 10,000 characters takes the work of one just too long for its field: the field
// measures no more than it can show, and keeps what it measured; counted in the characters it
// measures and lays out (make bench times Linux's twin). Not 100,000: Wine's edit control takes
// time growing with the square of a run of digits to take them (15 to 30 s for 100,000).
TEST(Project31, ALongResultTakesTheWorkOfAShortOne) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TApplication application;
    TForm38 form;
    ShowWindow(form.Handle(), SW_SHOW);
    HWND field = form.Control("Edit6");
    SetFocus(form.Control("Edit1"));
    struct Work {
        long long shown, repainted;  // for the text to show, then for 20 repaints of it
    };
    const auto work = [&](const std::wstring& text) {
        const long long start = ResultCharactersHandled();
        SetWindowTextW(field, text.c_str());
        UpdateWindow(field);
        const long long shown = ResultCharactersHandled();
        for (int k = 0; k < 20; ++k)
            RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return Work{shown - start, ResultCharactersHandled() - shown};
    };
    // No glyph is narrower than a pixel: a repaint needs no more characters than the field is
    // pixels wide.
    RECT r;
    GetClientRect(field, &r);
    const long long perRepaint = r.right;
    for (const std::wstring& end : {std::wstring(), std::wstring(L"E-5")}) {
        SCOPED_TRACE(Narrow(L"digits" + end));
        const Work justTooLong = work(std::wstring(100, L'7') + end);
        const Work veryLong = work(std::wstring(10000, L'7') + end);
        std::printf(
            "characters handled for 10,000 digits%s: %lld to show, %lld for 20 repaints; "
            "for 100: %lld and %lld\n",
            Narrow(end).c_str(), veryLong.shown, veryLong.repainted, justTooLong.shown,
            justTooLong.repainted);
        EXPECT_LE(veryLong.shown, 2 * justTooLong.shown + perRepaint);
        EXPECT_LE(veryLong.repainted, 20 * perRepaint);
    }
}
