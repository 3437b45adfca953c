// The main window: its design, every row, Enter, the focus, and Clear.
#include "Program.h"

namespace {

TEST(Unit38, WindowIsBuiltAsDesigned) {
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

TEST(Unit38, EveryButtonWritesItsLevelIntoItsResultFieldOnly) {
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
        for (std::string_view field : DesignFields()) {
            if (field == c.first || field == c.second || field == c.result) continue;
            EXPECT_EQ(program.TextOf(field), L"") << field;
        }
    }
    // The worked examples, digit for digit.
    for (const WorkedExample& ex : kWorkedExamples) {
        SCOPED_TRACE(std::string(ex.button));
        for (const FieldAndText& typed : ex.typed) program.Type(typed.field, Wide(typed.text));
        program.Click(ex.button);
        EXPECT_TRUE(
            WaitUntil([&] { return program.TextOf(ex.result.field) == Wide(ex.result.text); }));
    }
}

TEST(Unit38, EnterRunsTheRowOfTheFocusedFieldOrTheFocusedButton) {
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

TEST(Unit38, FocusStartsInTheFirstFieldAndComesBackWithTheWindow) {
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
TEST(Unit38, AFieldShowsItsBeginningWhenItLosesTheFocus) {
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

TEST(Unit38, ClearEmptiesEveryField) {
    Program program;
    // Every field the design has, not what Clear is told to empty.
    for (std::string_view field : DesignFields()) program.Type(field, L"1.5");
    program.Click("Button8");
    HWND example = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (example = program.Find(L"Halvex.TForm40")) != nullptr; }));
    program.Click("Button7");
    EXPECT_TRUE(WaitUntil([&] {
        for (std::string_view field : DesignFields()) {
            if (!program.TextOf(field).empty()) return false;
        }
        return true;
    }));
    EXPECT_TRUE(IsWindowVisible(example));  // the example window is not the main window's field
}

}  // namespace

// "Always on top" in the system menu: checked at start, and each choice takes the window and
// its example window out of the topmost band or puts them back, an example window opened
// meanwhile included.
TEST(Unit38, AlwaysOnTopSwitchesBothWindowsOffAndOn) {
    MainWindowInProcess window;
    TForm38& form = window.Form();
    HMENU menu = GetSystemMenu(form.Handle(), FALSE);
    wchar_t item[64] = {};
    GetMenuStringW(menu, TForm38::kAlwaysOnTop, item, 64, MF_BYCOMMAND);
    EXPECT_STREQ(item, L"Always on top");
    const auto topmost = [](HWND window) {
        return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    const auto checked = [&] {
        return (GetMenuState(menu, TForm38::kAlwaysOnTop, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    const auto choose = [&] {
        SendMessageW(form.Handle(), WM_SYSCOMMAND, TForm38::kAlwaysOnTop, 0);
    };
    const auto openExample = [&] { SendMessageW(form.Control("Button8"), BM_CLICK, 0, 0); };
    EXPECT_TRUE(topmost(form.Handle()));
    EXPECT_TRUE(checked());
    openExample();
    ASSERT_TRUE(form.Form40);
    HWND example = form.Form40->Handle();
    EXPECT_TRUE(topmost(example));
    for (const bool on : {false, true, false, true}) {
        SCOPED_TRACE(on);
        choose();
        EXPECT_EQ(topmost(form.Handle()), on);
        EXPECT_EQ(topmost(example), on);
        EXPECT_EQ(checked(), on);
    }
    // Switched off with the example window closed, it opens again out of the band.
    SendMessageW(example, WM_CLOSE, 0, 0);
    choose();
    openExample();
    EXPECT_FALSE(topmost(form.Handle()));
    EXPECT_FALSE(topmost(example));
}
