#include "level_formulas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window_rules.h"
#include "worked_examples.h"

using namespace halvex;

namespace {

const TFormatSettings kPoint{u'.'};
const TFormatSettings kComma{u','};

std::u16string Commas(std::u16string text) {
    for (auto& c : text) {
        if (c == u'.') c = u',';
    }
    return text;
}

// Each worked example through its button's row: the fields it reads and writes, and its digits
// under both separators.
TEST(LevelFormulas, WorkedExamplesUnderBothSeparators) {
    for (const WorkedExample& ex : kWorkedExamples) {
        SCOPED_TRACE(ex.button);
        const Button* row = ButtonOf(ex.button);
        ASSERT_TRUE(row && row->action == ButtonAction::Calculate);
        std::vector<std::string_view> typed;
        for (const FieldAndText& t : ex.typed) typed.push_back(t.field);
        const std::vector<std::string_view> fields =
            row->second.empty() ? std::vector{row->first} : std::vector{row->first, row->second};
        EXPECT_EQ(typed, fields);
        EXPECT_EQ(ex.result.field, row->result);
        const auto textOf = [&](bool commas) {
            return [&ex, commas](std::string_view field) {
                for (const FieldAndText& t : ex.typed) {
                    if (t.field == field)
                        return commas ? Commas(std::u16string(t.text)) : std::u16string(t.text);
                }
                return std::u16string();
            };
        };
        EXPECT_EQ(Calculate(*row, textOf(false), kPoint), ex.result.text);
        EXPECT_EQ(Calculate(*row, textOf(false), kPoint), ex.result.text)
            << "same inputs, same text";
        EXPECT_EQ(Calculate(*row, textOf(true), kComma), Commas(std::u16string(ex.result.text)));
    }
}

TEST(LevelFormulas, SignsAndZero) {
    EXPECT_EQ(SellStop(u"0", u"0", kPoint), u"0");
    EXPECT_EQ(SellStop(u"-0", u"0", kPoint), u"0");
    EXPECT_EQ(SellStop(u"1", u"1", kPoint), u"-1");
    EXPECT_EQ(BuyStop(u"1e-50", u"0", kPoint), u"0");
    EXPECT_EQ(BuyStop(u" 1 ", u" 2 ", kPoint), u"5");
    EXPECT_EQ(PriceToPips(u"-3", kPoint), u"-30");
}

std::u16string FailureOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const Exception& e) {
        return e.Message();
    }
    return u"";
}

const std::u16string kOverflow = u"Gleitkomma\u00fcberlauf";
std::u16string NotANumber(std::u16string_view text) {
    return u"'" + std::u16string(text) + u"' ist kein g\u00fcltiger Gleitkommawert";
}

TEST(LevelFormulas, OverflowAtEachStore) {
    struct Case {
        std::function<FieldText(TWorkingValues*)> op;
        std::u16string message;
        TWorkingValues after;  // working values once the operation failed
    };
    const Case cases[] = {
        // Both operands stored, then the result (about 4e38) overflows: c keeps its old value.
        {[](TWorkingValues* w) { return BuyStop(u"2e38", u"1e38", kPoint, w); },
         kOverflow,
         {2e38f, 1e38f, 7}},
        // The first operand overflows before the second (empty, invalid) text is looked at.
        {[](TWorkingValues* w) { return BuyStop(u"1e39", u"", kPoint, w); }, kOverflow, {7, 7, 7}},
        {[](TWorkingValues* w) { return BuyStop(u"1", u"3.5e38", kPoint, w); },
         kOverflow,
         {1, 7, 7}},
        {[](TWorkingValues* w) { return BuyTakeProfit(u"1", u"3.5e36", kPoint, w); },
         kOverflow,
         {1, 3.5e36f, 7}},
        {[](TWorkingValues* w) { return PriceToPips(u"3.5e37", kPoint, w); },
         kOverflow,
         {3.5e37f, 7, 7}},
        // Just above the largest single: rounds down to it, no overflow on the operand.
        {[](TWorkingValues* w) { return BuyStop(u"3.4028235677973366e38", u"x", kPoint, w); },
         NotANumber(u"x"),
         {3.4028235e38f, 7, 7}},
        // Conversion failures: the first text is converted and stored before the second.
        {[](TWorkingValues* w) { return BuyStop(u"", u"1", kPoint, w); },
         NotANumber(u""),
         {7, 7, 7}},
        {[](TWorkingValues* w) { return SellStop(u"2", u"abc", kPoint, w); },
         NotANumber(u"abc"),
         {2, 7, 7}},
        {[](TWorkingValues* w) { return SellStop(u"1.5", u"1.5", kComma, w); },
         NotANumber(u"1.5"),
         {7, 7, 7}},
    };
    for (const auto& c : cases) {
        TWorkingValues working = {7, 7, 7};
        EXPECT_EQ(FailureOf([&] { c.op(&working); }), c.message);
        EXPECT_EQ(working.a, c.after.a);
        EXPECT_EQ(working.b, c.after.b);
        EXPECT_EQ(working.c, c.after.c);
    }
}

TEST(LevelFormulas, RangeLimitsThatStillFit) {
    EXPECT_EQ(BuyStop(u"1e38", u"1e38", kPoint), u"3.00000000549776E38");
    // 2^128 - 2^104 is the rounding midpoint above the largest single: ties to even overflow.
    EXPECT_EQ(FailureOf([] { BuyStop(u"34028235677973366164e19", u"0", kPoint); }), kOverflow);
    EXPECT_EQ(BuyStop(u"34028235677973366162e19", u"0", kPoint), u"3.40282346638529E38");
    EXPECT_EQ(PriceToPips(u"1e-45", kPoint), u"1.40129846432482E-44");
}

}  // namespace
