// The main window's calculations on the command line: `halvex buy-stop PRICE PIPS` prints the
// text the window writes into the row's result field. Each desktop front end's `halvex`
// program takes the user's decimal separator as its window does and hands it here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "format_settings.h"

namespace halvex {

// What a run prints, in UTF-8, and how it ends: 0 a result (or the help, the version), 1 a
// calculation that failed (its error box's text on standard error), 2 a wrong usage.
struct CommandOutcome {
    std::string out, err;
    int status = 0;
};

// The command that runs a button's row ("buy-stop" for Button1), or "" for a button with none.
std::string_view CommandOf(std::string_view button);

// Runs one command line (its arguments after the program's name, in UTF-8), under settings.
// An operand is taken exactly as given: one that begins with "-" is a number too; "--" before
// the command ends the options.
CommandOutcome RunCommandLine(std::span<const std::string_view> arguments,
                              const TFormatSettings& settings, std::string_view version);

}  // namespace halvex
