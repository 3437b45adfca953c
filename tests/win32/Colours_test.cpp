// Colours: readable fields in a dark scheme.
#include "Program.h"

namespace {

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
TEST(Colours, FieldsStayReadableInADarkScheme) {
    const SchemeColours scheme({{L"Window", L"0 0 0"},
                                {L"WindowText", L"255 255 255"},
                                {L"ButtonFace", L"0 0 0"},
                                {L"ButtonText", L"255 255 255"},
                                {L"Highlight", L"26 235 255"},
                                {L"HighlightText", L"0 0 0"}});
    Program program;
    program.Compute(WorkedExampleOf("Button1"));
    program.Compute(WorkedExampleOf("Button9"));
    program.Compute(WorkedExampleOf("Button4"));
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

}  // namespace
