/*
 * Turns an argument list into output text, error text and an exit status, without printing
 * anything itself. One table ties each command to a button; RunCommandLine looks the command up
 * there, checks the operand count against that button's row, and passes the operands to Calculate
 * as if they were field texts. CommandOf reads the same table backwards, and the usage text is
 * generated from it.
 */
#include "command_line.h"

#include <exception>

#include "utf.h"
#include "window_rules.h"

namespace halvex {
namespace {

// Each command, the button whose row it runs, and its operands as the row's fields name them.
struct Command {
    std::string_view name, button, operands;
};

constexpr Command kCommands[] = {
    {"buy-stop", "Button1", "PRICE PIPS"},
    {"buy-take-profit", "Button2", "BUY-STOP PRICE"},
    {"buy-stop-loss", "Button3", "OPEN-PRICE PIPS"},
    {"sell-stop", "Button4", "PRICE PIPS"},
    {"sell-take-profit", "Button5", "SELL-STOP PRICE"},
    {"sell-stop-loss", "Button6", "OPEN-PRICE PIPS"},
    {"pips", "Button9", "PRICE"},
};

std::string Usage() {
    std::string usage =
        "Usage: halvex [--] COMMAND OPERAND [OPERAND]\n"
        "       halvex --help | --version\n"
        "Prints the level a button of the Halvex window writes, exactly as the window writes it,\n"
        "with the decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG).\n"
        "Without arguments, halvex opens its window.\n"
        "Commands:\n";
    for (const Command& c : kCommands)
        usage += "  " + std::string(c.name) + " " + std::string(c.operands) + "\n";
    return usage +
           "Exit status: 0 a result, 1 a calculation that failed (its message on standard "
           "error), 2 a wrong usage.\n";
}

CommandOutcome WrongUsage(const std::string& why) {
    return {"", "halvex: " + why + "\n" + Usage(), 2};
}

}  // namespace

// The returned view points into a string literal, so it stays valid for the whole run.
std::string_view CommandOf(std::string_view button) {
    for (const Command& c : kCommands) {
        if (c.button == button) return c.name;
    }
    return {};
}

CommandOutcome RunCommandLine(std::span<const std::string_view> arguments,
                              const TFormatSettings& settings, std::string_view version) {
    if (arguments.empty()) return WrongUsage("no command");
    if (arguments.front() == "--help") return {Usage(), "", 0};
    if (arguments.front() == "--version") return {"Halvex " + std::string(version) + "\n", "", 0};
    // Only one "--" is dropped, and the options were tested before it: "-- --help" ends as an
    // unknown command with status 2.
    if (arguments.front() == "--") arguments = arguments.subspan(1);
    if (arguments.empty()) return WrongUsage("no command");
    const std::string_view name = arguments.front();
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (c.name == name) command = &c;
    }
    if (!command) return WrongUsage("unknown command '" + std::string(name) + "'");
    // The result is dereferenced at once, so each button in kCommands must be one that ButtonOf
    // finds.
    const Button& row = *ButtonOf(command->button);
    const std::span<const std::string_view> operands = arguments.subspan(1);
    const size_t wanted = row.second.empty() ? 1 : 2;
    if (operands.size() != wanted) {
        return WrongUsage(std::string(name) + " takes " +
                          (wanted == 1 ? "one operand" : "two operands"));
    }
    // Any name other than row.first selects the second operand, so a one-operand row must ask for
    // row.first alone.
    const auto textOf = [&](std::string_view field) {
        return FromUtf8(field == row.first ? operands[0] : operands[1]);
    };
    // Operands are converted when Calculate asks for them, so a failure there also gives status 1.
    try {
        return {ToUtf8(Calculate(row, textOf, settings)) + "\n", "", 0};
    } catch (...) {
        return {"", ToUtf8(ErrorText(std::current_exception())) + "\n", 1};
    }
}

}  // namespace halvex
