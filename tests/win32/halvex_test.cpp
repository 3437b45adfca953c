// halvex.exe, the calculations on the command line, beside Project31.exe: every worked example
// under the regional settings' separator, a failure's message and a wrong usage with their
// exit statuses, as a console program's caller reads them.
#include <string>

#include "Program.h"
#include "command_line.h"
#include "utf.h"
#include "worked_examples.h"

namespace {

struct Outcome {
    std::string out, err;
    DWORD status = ~DWORD(0);
};

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}

// Runs halvex.exe with a command line, its output and errors read through pipes.
Outcome Halvex(const std::wstring& arguments) {
    const std::wstring program =
        gProgram.substr(0, gProgram.find_last_of(L'\\') + 1) + L"halvex.exe";
    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    HANDLE outRead, outWrite, errRead, errWrite;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring line = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION process = {};
    Outcome outcome;
    const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        outcome.out = ReadAll(outRead);  // small enough for the pipe: errors cannot block it
        outcome.err = ReadAll(errRead);
        if (Ends(process.hProcess)) GetExitCodeProcess(process.hProcess, &outcome.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return outcome;
}

std::u16string Comma(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c == u'.') c = u',';
    }
    return out;
}

}  // namespace

TEST(halvex, EveryWorkedExampleUnderTheRegionalSeparator) {
    for (const wchar_t* symbol : {L".", L","}) {
        SetDecimalSymbol(symbol);
        for (const WorkedExample& example : kWorkedExamples) {
            const auto shown = [&](std::u16string_view text) {
                return *symbol == L',' ? Comma(text) : std::u16string(text);
            };
            std::wstring arguments = Widen(halvex::CommandOf(example.button));
            for (const FieldAndText& typed : example.typed)
                arguments += L" " + Wide(shown(typed.text));
            const Outcome outcome = Halvex(arguments);
            EXPECT_EQ(outcome.status, 0u) << Narrow(arguments) << outcome.err;
            EXPECT_EQ(outcome.out, halvex::ToUtf8(shown(example.result.text)) + "\n")
                << Narrow(arguments);
        }
    }
    SetDecimalSymbol(L".");
}

TEST(halvex, FailuresAndWrongUsage) {
    const Outcome failed = Halvex(L"buy-stop 1.47 x");
    EXPECT_EQ(failed.status, 1u);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "'x' ist kein g\xC3\xBCltiger Gleitkommawert.\n");
    const Outcome unknown = Halvex(L"buy 1.47 0.0014");
    EXPECT_EQ(unknown.status, 2u);
    EXPECT_NE(unknown.err.find("Usage:"), std::string::npos) << unknown.err;
    EXPECT_EQ(Halvex(L"pips").status, 2u);
    EXPECT_EQ(Halvex(L"--version").out, "Halvex " HALVEX_VERSION "\n");
    // A quoted operand with a space is one operand; a negative price is a number.
    EXPECT_EQ(Halvex(L"pips \"1 .47\"").status, 1u);
    EXPECT_EQ(Halvex(L"-- sell-stop -1.47 0.0014").status, 0u);
}
