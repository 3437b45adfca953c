// The worked-example window: made once, and back where it was left.
#include "Program.h"

namespace {

TEST(Unit40, ExampleWindowIsMadeOnceAndComesBackWhereItWasLeft) {
    Program program;
    // Sent, not posted: each click has been handled when the call returns.
    for (int k = 0; k < 3; ++k) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(program.Control("Button8"), BM_CLICK, 0, 0, SMTO_NORMAL, kPatienceMs,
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
    EXPECT_TRUE(Ends(program.Process()));
    EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
