// halvex.exe: the main window's calculations on the command line, for cmd and PowerShell, which
// wait for a console program (Project31.exe, a window program, would answer after the prompt).
// The decimal separator is that of the user's regional settings, as the window's.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "RegionalSettings.h"
#include "command_line.h"
#include "format_settings.h"
#include "utf.h"

namespace {

// Writes text to a console as UTF-16, which shows every character whatever the console's code
// page; to a file or a pipe as UTF-8.
bool Write(DWORD which, const std::string& text) {
    const HANDLE handle = GetStdHandle(which);
    if (text.empty() || handle == INVALID_HANDLE_VALUE || !handle) return true;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::u16string wide = halvex::FromUtf8(text);
        return WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
    }
    return WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> texts;
    for (int k = 1; k < argc; ++k)
        texts.push_back(halvex::ToUtf8(reinterpret_cast<const char16_t*>(argv[k])));
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    TakeRegionalSettings();
    const halvex::CommandOutcome outcome =
        halvex::RunCommandLine(arguments, halvex::FormatSettings, HALVEX_VERSION);
    const bool written = Write(STD_OUTPUT_HANDLE, outcome.out);
    Write(STD_ERROR_HANDLE, outcome.err);
    return written ? outcome.status : 1;
}
