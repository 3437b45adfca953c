// Fields copied whole: a double-click selects all of a field, and Ctrl+C with nothing selected
// puts its whole text on the clipboard (read with GetClipboardData), a cut result's every digit
// included; a selection is copied as it is.
#include "Program.h"

namespace {

std::wstring Selected(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return Text(edit).substr(start, end - start);
}

// Ctrl+C as the focused field gets it: the key down and the character it makes.
void CtrlC(const Program& program, HWND field) {
    program.Key(field, VK_CONTROL);
    PostMessageW(field, WM_CHAR, 3, 1);
}

}  // namespace

TEST(FieldClipboard, DoubleClickAndCopyTakeTheWholeField) {
    Program program;
    const WorkedExample &buyStop = WorkedExampleOf("Button1"),
                        &sellTakeProfit = WorkedExampleOf("Button5");
    program.Compute(buyStop);
    program.Type("Edit1", L"9.99999974737875E-6");
    program.Click("Button9");
    program.Compute(sellTakeProfit);
    ASSERT_TRUE(WaitUntil([&] { return !program.TextOf(sellTakeProfit.result.field).empty(); }));
    const std::pair<std::string_view, std::wstring> cases[] = {
        {buyStop.result.field, Wide(buyStop.result.text)},
        {buyStop.typed[0].field, Wide(buyStop.typed[0].text)},
        {"Edit2", L"9.99999974737875E-5"},
        {sellTakeProfit.result.field, Wide(sellTakeProfit.result.text)}};
    for (const auto& [name, text] : cases) {
        HWND field = program.Control(name);
        ASSERT_EQ(program.TextOf(name), text);
        // Ctrl+C with the caret in the middle and nothing selected.
        program.FocusOn(name);
        SendMessageW(field, EM_SETSEL, 3, 3);
        SetClipboard(L"before");
        CtrlC(program, field);
        EXPECT_TRUE(WaitUntil([&] { return Clipboard() == text; }))
            << name << ": " << Narrow(Clipboard());
        // A double-click in the middle of the digits selects them all.
        RECT box;
        GetClientRect(field, &box);
        const LPARAM middle = MAKELPARAM(box.right / 2, box.bottom / 2);
        PostMessageW(field, WM_LBUTTONDBLCLK, MK_LBUTTON, middle);
        PostMessageW(field, WM_LBUTTONUP, 0, middle);
        EXPECT_TRUE(WaitUntil([&] { return Selected(field) == text; }))
            << name << ": " << Narrow(Selected(field));
    }
    // A selection is copied as it is.
    HWND field = program.Control("Edit4");
    program.FocusOn("Edit4");
    SendMessageW(field, EM_SETSEL, 2, 4);
    CtrlC(program, field);
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == L"47"; })) << Narrow(Clipboard());
}
