// The calculations on the command line: every worked example prints its result, in a comma
// locale too; a failing calculation and a wrong usage say so with their exit statuses.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utf.h"
#include "window_rules.h"
#include "worked_examples.h"

namespace {

using halvex::CommandOutcome;
using halvex::TFormatSettings;

CommandOutcome Halvex(std::vector<std::string> arguments, TFormatSettings settings = {}) {
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return halvex::RunCommandLine(views, settings, "1.0.0.0");
}

std::string WithComma(std::u16string_view text) {
    std::string out = halvex::ToUtf8(text);
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    return out;
}

TEST(CommandLine, EveryWorkedExamplePrintsItsResultWithEitherSeparator) {
    for (const WorkedExample& example : kWorkedExamples) {
        const std::string command(halvex::CommandOf(example.button));
        ASSERT_FALSE(command.empty()) << example.button;
        std::vector<std::string> dot{command}, comma{command};
        for (const FieldAndText& typed : example.typed) {
            dot.push_back(halvex::ToUtf8(typed.text));
            comma.push_back(WithComma(typed.text));
        }
        const CommandOutcome byDot = Halvex(dot);
        EXPECT_EQ(byDot.out, halvex::ToUtf8(example.result.text) + "\n") << command;
        EXPECT_EQ(byDot.status, 0);
        EXPECT_EQ(byDot.err, "");
        const CommandOutcome byComma = Halvex(comma, {u','});
        EXPECT_EQ(byComma.out, WithComma(example.result.text) + "\n") << command;
        EXPECT_EQ(byComma.status, 0);
    }
}

TEST(CommandLine, OperandsAsGivenAndTheEndOfOptions) {
    // A negative price is a number, spaces and all, after "--" too.
    const CommandOutcome negative = Halvex({"--", "sell-stop", "-1.47", "0.0014"});
    EXPECT_EQ(negative.status, 0) << negative.err;
    EXPECT_EQ(negative.out, Halvex({"sell-stop", "-1.47", "0.0014"}).out);
    // An operand with a space in it is one operand, parsed whole.
    const CommandOutcome spaced = Halvex({"pips", "1 .47"});
    EXPECT_EQ(spaced.status, 1);
    EXPECT_NE(spaced.err.find("'1 .47'"), std::string::npos) << spaced.err;
}

TEST(CommandLine, AFailingCalculationPrintsTheErrorBoxText) {
    const CommandOutcome failed = Halvex({"buy-stop", "1.47", ""});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "'' ist kein gültiger Gleitkommawert.\n");
    // The comma locale refuses a full stop, as the window does.
    EXPECT_EQ(Halvex({"pips", "1.47"}, {u','}).status, 1);
}

TEST(CommandLine, WrongUsageHelpAndVersion) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;  // in the output or the error text
    };
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"buy"}, 2, "unknown command 'buy'"},
        {{"buy-stop", "1.47"}, 2, "buy-stop takes two operands"},
        {{"pips", "1.47", "2"}, 2, "pips takes one operand"},
        {{"--verbose", "pips", "1"}, 2, "unknown command '--verbose'"},
        {{"--help"}, 0, "buy-stop PRICE PIPS"},
        {{"--version"}, 0, "Halvex 1.0.0.0\n"},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = Halvex(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.says;
        EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos)
            << c.says << ": " << outcome.out << outcome.err;
        if (c.status == 2) {
            EXPECT_NE(outcome.err.find("Usage:"), std::string::npos);
        }
    }
}

}  // namespace
