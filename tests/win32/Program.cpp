// The test program's entry: the path of Project31.exe, as Wine names it, then every test.
#include "Program.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_tests <path of Project31.exe>\n");
        return 2;
    }
    // A path of the build machine reaches Wine as a path on its drive Z:.
    for (const char* c = argv[1]; *c; ++c) gProgram += *c == '/' ? L'\\' : wchar_t(*c);
    if (argv[1][0] == '/') gProgram = L"Z:" + gProgram;
    // The settings some tests change, as the tests expect them at the start, whatever a run
    // that was stopped half-way left in Wine's prefix.
    SetDecimalSymbol(L".");
    SetLogPixels(96);
    return RUN_ALL_TESTS();
}
