// The application: the title from the program file's name, and the show command.
#include "Program.h"

namespace {

TEST(Application, TitleComesFromTheProgramFilesName) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its path with a backslash, so the name follows directly. The expected
    // title stops at the first dot and keeps only the first capital: LEVEL.CALC.EXE gives Level.
    const std::wstring copy = std::wstring(folder) + L"LEVEL.CALC.EXE";
    ASSERT_TRUE(CopyFileW(gProgram.c_str(), copy.c_str(), FALSE));
    {
        Program program(copy);
        program.Click("Button9");
        const ErrorBox box = program.WaitForBox();
        EXPECT_EQ(box.title, L"Level");
        program.CloseBox(box);
    }
    // The copy is deleted after the inner scope has ended the Program object, because Windows does
    // not delete the file of a running process.
    DeleteFileW(copy.c_str());
}

TEST(Application, StartsAsTheShowCommandAsks) {
    {
        Program program(gProgram, SW_SHOWMAXIMIZED);
        // The window reaches its state some time after the process starts, so the test polls for
        // it.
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

}  // namespace
