// The window base: the layout at any pixels per inch, and the focus mark.
#include "Program.h"

namespace {

TEST(Design, LayoutScalesWithThePixelsPerInch) {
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
        const WorkedExample& buyStop = WorkedExampleOf("Button1");
        program.Compute(buyStop);
        EXPECT_TRUE(WaitUntil(
            [&] { return program.TextOf(buyStop.result.field) == Wide(buyStop.result.text); }));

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
            SendMessageTimeoutW(example, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &result);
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
            RedrawWindow(example, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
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

// How far a text's ink reaches to the right, drawn from x = 0 in a font of the design at these
// pixels per inch: the last glyph's ink may stand out past its advance.
int InkWidth(const std::wstring& text, const design::Font& f, UINT dpi) {
    LOGFONTW logFont = {};
    logFont.lfHeight = -MulDiv(f.pixels, int(dpi), 96);
    logFont.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = CLEARTYPE_QUALITY;
    const std::string_view ascii = f.family;
    const std::wstring family(ascii.begin(), ascii.end());
    lstrcpynW(logFont.lfFaceName, family.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&logFont);
    const SIZE size = {LONG(text.size()) * logFont.lfHeight * -2 + 16, -logFont.lfHeight * 3};
    HBITMAP bitmap = TopDownBitmap(size);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap), oldFont = SelectObject(dc, font);
    RECT all = {0, 0, size.cx, size.cy};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), int(text.size()), &all, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(font);
    const std::vector<DWORD> pixels = PixelsOf(bitmap);
    DeleteObject(bitmap);
    int width = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = width; x < size.cx; ++x)
            if (pixels[size_t(y * size.cx + x)] != 0xFFFFFF) width = x + 1;
    return width;
}

// Every label is as wide as its caption's ink, the last glyph's overhang included, at 100 %,
// 125 % and 150 %: none cuts a pixel column of its last letter.
TEST(Design, LabelsHoldTheirCaptionsWholeAtEveryScale) {
    for (UINT dpi : {96u, 120u, 144u}) {
        SCOPED_TRACE(dpi);
        SetLogPixels(dpi);
        Program program;
        for (const design::Control& c : design::TForm38::kControls) {
            if (c.kind != design::Kind::Label) continue;
            HWND label = program.Control(c.name);
            const RECT r = ClientRectOf(label, program.Main());
            const std::wstring caption = Text(label);
            EXPECT_GE(r.right - r.left, InkWidth(caption, c.font, dpi))
                << c.name << " \"" << Narrow(caption) << "\"";
        }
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

TEST(Design, AFocusMarkFoundAtAGlance) {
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

}  // namespace
