// Result fields: a cut result shows that it is cut, at every width, and stays whole.
#include "Program.h"

namespace {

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

// A window property must not outlive the window it is set on: the result fields' tooltip is
// kept in one, which goes with the fields.
TEST(TResultEdit, TheTooltipPropertyGoesWithTheResultFields) {
    MainWindowInProcess window(false);
    TForm38& form = window.Form();
    EXPECT_NE(GetPropW(form.Handle(), L"Halvex.ResultTooltip"), nullptr);
    DestroyWindow(form.Control("Edit2"));
    EXPECT_EQ(GetPropW(form.Handle(), L"Halvex.ResultTooltip"), nullptr);
}

TEST(TResultEdit, CutResultsShowTheirBeginningAndExponentAndStayWhole) {
    MainWindowInProcess window;
    TForm38& form = window.Form();
    struct Case {
        std::string_view field;
        std::wstring text;
        const wchar_t *start, *end;  // what must show at the left and at the right when cut
    };
    std::vector<Case> cases = {
        // The Pips result is too narrow for even "9…E-5": that form is cut, its 5 fading.
        {"Edit2", L"9.99999974737875E-5", L"9", L"E-"},
        {"Edit6", L"3.00000000549776E38", L"3.0", L"E38"},
        {"Edit9", L"101", nullptr, nullptr},  // fits
        // Without an exponent: as a stock field from the beginning, the cut character faded;
        // one that is longer than the worked examples' results, and those.
        {"Edit15", L"1.47000002861023", L"", L""},
    };
    for (const WorkedExample& example : kWorkedExamples)
        cases.push_back({example.result.field, Wide(example.result.text), L"", L""});
    WNDCLASSW type = {};
    type.lpfnWndProc = StockParent;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"Halvex.Test.StockParent";
    RegisterClassW(&type);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        HWND field = form.Control(c.field);
        SetWindowTextW(field, c.text.c_str());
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
        const Picture whole = stockShows(c.text.c_str());
        // Where the stock field's last whole character ends: the cut one starts after it.
        RECT line;
        SendMessageW(stock, EM_GETRECT, 0, LPARAM(&line));
        int wholeEnd = 0, lastWholeStart = 0;
        for (size_t k = 1; k < c.text.size(); ++k) {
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
        GetTextExtentPoint32W(dc, c.text.c_str(), int(c.text.size()), &extent);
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

// Whatever its width, a cut result shows that it is cut, also where the edge falls just between
// two characters and no character is cut in two: at every width from a few characters to one
// the text misses by a pixel, it differs from a stock field of the same font and size.
TEST(TResultEdit, CutResultsShowTheCutAtEveryWidth) {
    MainWindowInProcess window;
    TForm38& form = window.Form();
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
TEST(TResultEdit, ACutResultDrawsNothingInItsMargin) {
    MainWindowInProcess window;
    TForm38& form = window.Form();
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
TEST(TResultEdit, ALongResultTakesTheWorkOfAShortOne) {
    MainWindowInProcess window;
    TForm38& form = window.Form();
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

}  // namespace
