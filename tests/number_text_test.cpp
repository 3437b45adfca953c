/*
 * Checks the conversion between UTF-16 text and extended-precision numbers in both directions,
 * along with the exception that carries a failed parse. Parsing tests compare values exactly, and
 * take failures through one helper that turns the thrown exception back into its message.
 * Formatting tests first use fixed tables, then compare random values with a second formatter
 * built on printf. Separators are passed in explicitly as settings objects, so the tests share
 * only constants and can run in any order.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

using namespace halvex;

namespace {

const TFormatSettings kPoint{u'.'};
const TFormatSettings kComma{u','};

// The result is UTF-8, so text outside ASCII also survives in traces and comparisons.
std::string Ascii(const std::u16string& text) {
    return ToUtf8(text);
}

// The text goes between the quotes untrimmed, so a parser that reports its stripped copy fails the
// comparison.
std::u16string NotANumberMessage(std::u16string_view text) {
    return u"'" + std::u16string(text) + u"' ist kein g\u00fcltiger Gleitkommawert";
}

// Runs StrToFloat and returns the message of the conversion failure, or "" when it parsed.
std::u16string FailureOf(std::u16string_view text, const TFormatSettings& settings = kPoint) {
    try {
        // Only EConvertError is turned into a message; another exception type escapes and fails
        // the test. The empty return cannot be mistaken for a failure, since the expected message
        // has fixed words even for empty input.
        StrToFloat(text, settings);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return u"";
}

struct ParseCase {
    const char16_t* text;
    Extended value;
};

TEST(StrToFloat, AcceptsEveryShapeOfNumber) {
    // Underflow and exponent size are separate matters here: 1e-4960 is too small for an extended
    // and reads as 0, while 1e-5000 in the next test is rejected. Leading zeros of an exponent do
    // not count towards its size, so 1e0500 is 1e500.
    const ParseCase cases[] = {
        {u"1", 1},
        {u"  1.5  ", 1.5L},
        {u"1.", 1},
        {u".5", 0.5L},
        {u"+.5", 0.5L},
        {u"-.5", -0.5L},
        {u"-0", 0},
        {u".", 0},
        {u" -. ", 0},
        {u".e3", 0},
        {u"0012.50", 12.5L},
        {u"1.4700", 1.47L},
        {u"0.0014", 0.0014L},
        {u"0.1", 0.1L},
        {u"1e3", 1000},
        {u"1E+3", 1000},
        {u"1e-3", 0.001L},
        {u"2e", 2},
        {u"2e+", 2},
        {u"2E-", 2},
        {u"1e0500", 1e500L},
        {u"1e0000000000000003", 1000},
        {u"1e-499", 1e-499L},
        {u"1e4932", 1e4932L},
        {u"1.189731495357231765e4932", LDBL_MAX},
        {u"123456789.123456789", 123456789.123456789L},
        {u"9999999999999999999", 9999999999999999999.0L},
        {u"18446744073709551616", 18446744073709551616.0L},
        {u"0.000000000000000000000000000000000001", 1e-36L},
        {u"1e-4950", 1e-4950L},
        {u"1e-4960", 0},
        {u"0e4999", 0},
        {u"0.0000000000e4999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.text));
        // Exact equality, with no tolerance: the parser must land on the same extended value as
        // the compiler's literal. Because -0 equals 0, the sign of a zero is not checked.
        EXPECT_EQ(StrToFloat(c.text, kPoint), c.value);
    }
}

TEST(StrToFloat, RejectsEverythingElseQuotingTheWholeText) {
    // Only the plain space may surround a number, so tabs and no-break spaces fail. The two
    // adjacent literals near the end join into one case, a U+2212 minus sign followed by 1.
    const char16_t* cases[] = {
        u"",
        u" ",
        u"   ",
        u"abc",
        u"+",
        u"-",
        u"+-1",
        u"--1",
        u"e3",
        u"1e+-3",
        u"1.2.3",
        u"1 2",
        u" 1 x ",
        u"1,5",
        u"1 000",
        u"1'000",
        u"0x10",
        u"INF",
        u"-inf",
        u"NAN",
        u"\t1",
        u"1\t",
        u"\u00a01",
        u"1\u00a0",
        u"\u0661",
        u"\uff11",
        u"1e5000",
        u"1e-5000",
        u"1e3.5",
        u"1e4933",
        u"-1e4933",
        u"1ee3",
        u"\u2212"
        u"1",
        u"1\u2009",
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(Ascii(text));
        EXPECT_EQ(FailureOf(text), NotANumberMessage(text));
    }
}

TEST(StrToFloat, AcceptsOnlyTheCurrentSeparator) {
    EXPECT_EQ(StrToFloat(u"1,5", kComma), 1.5L);
    EXPECT_EQ(StrToFloat(u",", kComma), 0);
    EXPECT_EQ(FailureOf(u"1.5", kComma), NotANumberMessage(u"1.5"));
    EXPECT_EQ(FailureOf(u"1,5", kPoint), NotANumberMessage(u"1,5"));
}

TEST(StrToFloat, SurvivesHostileText) {
    // The explicit length keeps the NUL in the string; without it the constructor would stop after
    // the 1.
    const std::u16string withNul(u"1\0", 2);
    const std::u16string loneHigh = u"1" + std::u16string(1, char16_t(0xD800));
    const std::u16string loneLow = std::u16string(1, char16_t(0xDFFF)) + u"2";
    for (const auto& text : {withNul, loneHigh, loneLow}) {
        EXPECT_EQ(FailureOf(text), NotANumberMessage(text));
    }
    // Every code unit other than the digits, sign, space, separator and exponent marker is
    // rejected on its own and after a digit.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // The loop counter is wider than char16_t, which would wrap from 0xFFFF to 0 and loop
        // forever.
        const char16_t c = static_cast<char16_t>(unit);
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u' ' || c == u'+' || c == u'-' ||
            c == u'e' || c == u'E') {
            continue;
        }
        // Braces make a string of two code units. Parentheses would take u'1' as a count and give
        // 49 copies of c.
        const std::u16string text{u'1', c};
        ASSERT_EQ(FailureOf(text), NotANumberMessage(text)) << "code unit " << uint32_t(unit);
    }
}

TEST(StrToFloat, TooManyDigitsOverflowTheAccumulator) {
    // Digits accumulate as one extended integer; past its range the text is not a number even
    // when a negative exponent would bring the value back.
    const std::u16string huge = u"1" + std::u16string(5000, u'0') + u"e-499";
    // The digits alone stand for 1e5000, beyond the largest extended of about 1.19e4932, although
    // the exponent would bring the result to 1e4501.
    EXPECT_EQ(FailureOf(huge), NotANumberMessage(huge));
    // Leading zeros and long fractions of small value are fine.
    EXPECT_EQ(StrToFloat(std::u16string(100000, u'0') + u"1.5", kPoint), 1.5L);
    // This is 1e-100001, which underflows to 0; a long fraction is not refused the way a written
    // exponent of -5000 is.
    EXPECT_EQ(StrToFloat(u"0." + std::u16string(100000, u'0') + u"1", kPoint), 0);
}

TEST(StrToFloat, MegabyteTextsTakeLinearTime) {
    const std::u16string digits(1 << 20, u'7');
    const std::u16string spaces = u"1" + std::u16string(1 << 20, u' ');
    const std::u16string exponentZeros = u"1e" + std::u16string(1 << 20, u'0');
    const std::u16string garbage(1 << 20, u'x');
    // The clock starts after the texts are built, but it does cover building the two long failure
    // messages.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FailureOf(digits), NotANumberMessage(digits));
    EXPECT_EQ(StrToFloat(spaces, kPoint), 1);
    EXPECT_EQ(StrToFloat(exponentZeros, kPoint), 1);
    EXPECT_EQ(FailureOf(garbage), NotANumberMessage(garbage));
    // Generous enough for a sanitizer build on a loaded machine; a quadratic parse takes hours.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Exception, CarriesUtf16MessageAndUtf8What) {
    try {
        StrToFloat(u" \u00e4bc ", kPoint);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"' \u00e4bc ' ist kein g\u00fcltiger Gleitkommawert");
        // The literal is split because b and c are hex digits and would otherwise be read as part
        // of the \xa4 escape.
        EXPECT_STREQ(e.what(),
                     "' \xc3\xa4"
                     "bc ' ist kein g\xc3\xbcltiger Gleitkommawert");
    }
    EXPECT_EQ(ToUtf8(u"\U0001F4B0"), "\xF0\x9F\x92\xB0");
    // A surrogate without its partner has no UTF-8 form and becomes U+FFFD, the three bytes EF BF
    // BD.
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(FormatSettingsForSymbol, TakesOneCodeUnitElseFullStop) {
    EXPECT_EQ(FormatSettingsForSymbol(u",").DecimalSeparator, u',');
    EXPECT_EQ(FormatSettingsForSymbol(u"\u066b").DecimalSeparator, u'\u066b');
    EXPECT_EQ(FormatSettingsForSymbol(u"").DecimalSeparator, u'.');
    EXPECT_EQ(FormatSettingsForSymbol(u"::").DecimalSeparator, u'.');
    // One character, but two UTF-16 code units, so it falls back like the two colons do.
    EXPECT_EQ(FormatSettingsForSymbol(u"\U0001D7D8").DecimalSeparator, u'.');
}

struct FormatCase {
    Extended value;
    const char* text;
};

TEST(FloatToStr, WritesGeneralFormatWith15Digits) {
    // Float literals widen to extended unchanged, so their own rounding error shows in the 15
    // digits: 0.1f gives 0.100000001490116. The same nominal number can therefore differ in form:
    // 1e15f is really 999999986991104 and stays plain, while 1e15L needs 16 digits and turns
    // scientific.
    const FormatCase cases[] = {
        {0.5f, "0.5"},
        {2.0f, "2"},
        {-2.5f, "-2.5"},
        {0.1f, "0.100000001490116"},
        {1234.5678f, "1234.56774902344"},
        {99999999.0f, "100000000"},
        {1e15f, "999999986991104"},
        {1e16f, "1.00000002725642E16"},
        {1e20f, "1.00000002004088E20"},
        {0.00012345f, "0.000123449994134717"},
        {0.0001f, "9.99999974737875E-5"},
        {0.00001f, "9.99999974737875E-6"},
        {1.47f, "1.47000002861023"},
        {-0.00279997661709785f, "-0.00279997661709785"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-0.0L, "0"},
        {1e15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {1e16L, "1E16"},
        {123456789012345.0L, "123456789012345"},
        {0.001L, "0.001"},
        {0.000999L, "0.000999"},
        {0.0000999L, "9.99E-5"},
        {FLT_MAX, "3.40282346638529E38"},
        {FLT_TRUE_MIN, "1.40129846432482E-45"},
        {FLT_MIN, "1.17549435082229E-38"},
        {LDBL_MAX, "1.18973149535723E4932"},
        {-LDBL_MAX, "-1.18973149535723E4932"},
        {LDBL_TRUE_MIN, "3.64519953188247E-4951"},
        {1e300L, "1E300"},
        {1e-300L, "1E-300"},
        {18446744073709551615.0L, "1.84467440737096E19"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ascii(FloatToStr(c.value, kPoint)), c.text);
    }
}

TEST(FloatToStr, RoundsTo18DigitsThenHalfUpTo15) {
    // The two roundings are not the same as one: 1.000000000000004999996 would round straight down
    // to 1, but its 18-digit form ends in 500 and then goes up.
    const FormatCase cases[] = {
        {9.99999999999999999L, "10"},  // carry out of the first digit
        {-9.99999999999999999L, "-10"},
        {999999999999999.5L, "1E15"},         // carry that moves into the scientific form
        {0.000999999999999999999L, "0.001"},  // carry that leaves the scientific form
        {1.000000000000004999996L, "1.00000000000001"},  // 18 digits end in 500: up
        {1.0000000000000049949L, "1"},
        {1.23456789012345L, "1.23456789012345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ascii(FloatToStr(c.value, kPoint)), c.text);
    }
}

TEST(FloatToStr, UsesTheCurrentSeparatorEverywhere) {
    EXPECT_EQ(FloatToStr(1.47f, kComma), u"1,47000002861023");
    EXPECT_EQ(FloatToStr(1e20f, kComma), u"1,00000002004088E20");
    EXPECT_EQ(FloatToStr(0.00012345f, kComma), u"0,000123449994134717");
    EXPECT_EQ(FloatToStr(-2.5f, TFormatSettings{u'\u066b'}),
              u"-2\u066b"
              u"5");
}

// Reference digits from glibc's exact printf, rounded to 15 digits half up independently.
std::string ReferenceFormat(Extended value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", value < 0 ? -value : value);
    // Skips buf[1], the decimal point, leaving 18 digits.
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    // Adding one makes the exponent count the digits before the point: 1234.5 prints as 1.2345e+03
    // and gives 4.
    int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    std::string d15 = digits.substr(0, 15);
    // Half up needs only the 16th digit, whatever follows it.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && d15[i] == '9') d15[i--] = '0';
        // Fifteen nines have all become zeros, so a leading 1 replaces one of them and the number
        // gains a place.
        if (i < 0) {
            d15 = "1" + d15.substr(0, 14);
            ++exponent;
        } else {
            ++d15[i];
        }
    }
    while (d15.size() > 1 && d15.back() == '0') d15.pop_back();
    std::string out = value < 0 ? "-" : "";
    // Plain notation runs from 0.0001 up to 15 whole digits: 0.00012345 has exponent -3 and stays
    // plain, 0.0000999 has -4 and does not.
    if (exponent > 15 || exponent < -3) {
        out += d15.substr(0, 1);
        if (d15.size() > 1) out += "." + d15.substr(1);
        out += "E" + std::to_string(exponent - 1);
    } else if (exponent <= 0) {
        out += "0." + std::string(-exponent, '0') + d15;
    } else {
        std::string whole = d15.substr(0, std::min<size_t>(exponent, d15.size()));
        // Puts back whole-number zeros that were stripped as trailing ones: 100000000 arrives as
        // "1" with exponent 9.
        whole.resize(exponent, '0');
        out += whole;
        if (d15.size() > size_t(exponent)) out += "." + d15.substr(exponent);
    }
    return out;
}

TEST(FloatToStr, AgreesWithExactDecimalExpansion) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        Extended value;
        if (i % 2) {
            // Any finite extended value: random significand and exponent.
            uint64_t mantissa = random() | (uint64_t{1} << 63);
            // The set top bit gives a full 64-bit significand, and the scaling puts the value
            // between 2^-16000 and 2^16000, inside the finite range of an extended.
            value = std::ldexp(static_cast<Extended>(mantissa), int(random() % 32000) - 16000 - 63);
        } else {
            // Single-precision values of every magnitude, as the calculator produces them.
            uint32_t bits = static_cast<uint32_t>(random()) & 0x7F7FFFFF;
            // The mask above clears the sign and the lowest exponent bit, so the exponent is never
            // all ones and no infinity or NaN arises.
            float f;
            std::memcpy(&f, &bits, sizeof f);
            value = f;
        }
        if (value == 0) continue;
        // Stepping by three while the branches alternate by two gives both kinds of value negative
        // cases.
        if (i % 3 == 0) value = -value;
        ASSERT_EQ(Ascii(FloatToStr(value, kPoint)), ReferenceFormat(value)) << double(value);
    }
}

}  // namespace
