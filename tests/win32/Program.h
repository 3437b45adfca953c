// What the Windows front end's tests share: the real Project31.exe started and driven from
// outside as a user would, its windows typed into, clicked and read through window messages,
// and what reads the screen. Each *_test.cpp beside this file tests one file of win32/
// (ErrorBox_test.cpp tests ErrorBox, and so on); a few run the windows inside this process,
// where Wine cannot do a thing across processes (each says why). All make one program:
//   win32_tests <path of Project31.exe>
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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
#include "patience.h"
#include "text_contrast.h"
#include "utf.h"
#include "window_rules.h"
#include "worked_examples.h"

// The program under test, as Wine names it.
inline std::wstring gProgram;

// Polls until the condition holds, or fails once the program has had minutes to get there.
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(20);
    }
    return true;
}

// Whether a process ends within minutes. Meanwhile this thread's own windows (the tests'
// OtherWindow) are served: a program ending after its window lost the activation to one of
// them sends it a message on its way out, and would wait on a test that waits on it.
inline bool Ends(HANDLE process) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

inline std::wstring Text(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kPatienceMs, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_NORMAL,
                        kPatienceMs, &copied);
    text.resize(copied);
    return text;
}

inline std::string Narrow(const std::wstring& text) {
    return halvex::ToUtf8(std::u16string(text.begin(), text.end()));
}

inline std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

// A worked example's text with this decimal separator in place of its ".".
inline std::wstring WithSeparator(std::u16string_view text, wchar_t separator) {
    std::wstring wide = Wide(text);
    std::replace(wide.begin(), wide.end(), L'.', separator);
    return wide;
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline RECT ClientRectOf(HWND control, HWND parent) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The design's index of a control of the main window.
inline int IndexOf(std::string_view name) {
    int index = 0;
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.name == name) return index;
        ++index;
    }
    ADD_FAILURE() << "no control " << name;
    return -1;
}

// The names of every field of the main window's design, typed or computed.
inline std::vector<std::string_view> DesignFields() {
    std::vector<std::string_view> fields;
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.kind == design::Kind::Field || c.kind == design::Kind::ResultField)
            fields.push_back(c.name);
    }
    return fields;
}

// How many clearly red pixels a window shows on the screen: the stop icon is a red disc (the
// icons of the other kinds of box are yellow or blue).
inline int RedPixels(HWND window) {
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
        if (!Ends(process_.hProcess)) TerminateProcess(process_.hProcess, 1);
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
    // Types a worked example's texts into its row's fields, with this decimal separator, and
    // clicks its button.
    void Compute(const WorkedExample& example, wchar_t separator = L'.') const {
        for (const FieldAndText& typed : example.typed)
            Type(typed.field, WithSeparator(typed.text, separator));
        Click(example.button);
    }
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
        // Painted: its icon shows.
        EXPECT_TRUE(WaitUntil([&] { return (box = Box()).window && box.stopIcon; }));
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

// The clipboard's text, as a program pasting it reads it.
inline std::wstring Clipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"(not opened)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

inline void SetClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str());
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// The user's decimal symbol in the registry, where the regional settings keep it.
inline void SetDecimalSymbol(const wchar_t* symbol) {
    HKEY key;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_SET_VALUE, &key),
        ERROR_SUCCESS);
    RegSetValueExW(key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol),
                   DWORD((wcslen(symbol) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// A window of the test's own, to take the activation away from the program.
inline HWND OtherWindow() {
    static HWND other =
        CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 200,
                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return other;
}

// The pixels of a 32-bit bitmap, or of a part of the screen copied into one, row by row.
inline std::vector<DWORD> PixelsOf(HBITMAP bitmap) {
    BITMAP b = {};
    GetObjectW(bitmap, sizeof b, &b);
    const auto* bits = static_cast<const DWORD*>(b.bmBits);
    std::vector<DWORD> pixels(bits, bits + size_t(b.bmWidth) * size_t(b.bmHeight));
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// A 32-bit bitmap of this size, its top row first, for PixelsOf.
inline HBITMAP TopDownBitmap(SIZE size) {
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

inline std::vector<DWORD> ScreenPixels(POINT corner, SIZE size) {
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

inline Rows EdgeRows(HWND window) {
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
inline double ClearlyDifferent(const Rows& a, const Rows& b) {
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
inline double BlocksDifferent(const Rows& a, const Rows& b) {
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
    return WaitUntil([&] {
        value = read();
        if (value == last && wanted(value)) return true;
        last = value;
        Sleep(100);
        return false;
    });
}

// A window's edge rows once the program has done what it was asked and painted: before each
// read, whatever part of the window waits for its paint is painted now, synchronously, and a
// message's round trip through the program lets it hand its drawing to the screen. Two reads
// alike then mean the screen has caught up, not that the program has not yet had its turn.
inline bool Settled(HWND window, Rows& rows, const std::function<bool(const Rows&)>& wanted) {
    return Settled(
        [&] {
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &result);
            return EdgeRows(window);
        },
        rows, wanted);
}

// Pixels that are not all of one colour: something painted, not an empty window or field.
inline bool ShowsSomething(const std::vector<DWORD>& pixels) {
    return std::adjacent_find(pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
}

// The system's pixels per inch, as Windows keeps them for the user.
inline void SetLogPixels(DWORD dpi) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof dpi);
    RegCloseKey(key);
}

// The main window made in this test's own process, as the program makes it (COM for its
// pictures, the application object), for tests that reach into its controls; shown unless
// `shown` is false.
class MainWindowInProcess {
  public:
    explicit MainWindowInProcess(bool shown = true) {
        if (shown) ShowWindow(form_->Handle(), SW_SHOW);
    }
    TForm38& Form() { return *form_; }

  private:
    struct Com {
        Com() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    } com_;
    TApplication application_;
    std::unique_ptr<TForm38> form_ = std::make_unique<TForm38>();
};
