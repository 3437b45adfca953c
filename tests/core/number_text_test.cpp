/*
 * Checks the conversions between UTF-16 text and 80-bit extended numbers in both directions, along
 * with the choice of decimal separator and the wording of failures. Parsed values are compared by
 * their bits, so an error in the last place or a lost sign of zero shows. A refused text must
 * raise EConvertError with a message quoting it. For the way back, tables of chosen values fix
 * layout and rounding, and a seeded random run compares the writer with a second formatter built
 * on the C library's printf.
 */
#include "number_text.h"
#include "utf.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "extended_bits.h"

using namespace halvex;

namespace {

const TFormatSettings kPoint{u'.'};
const TFormatSettings kComma{u','};

std::string Ascii(const std::u16string& text) {
    return ToUtf8(text);
}

// Quotes the text untrimmed, so comparing with it also checks the spaces: " 1 x " must come back
// with both its outer ones.
std::u16string NotANumberMessage(std::u16string_view text) {
    return u"'" + std::u16string(text) + u"' ist kein g\u00fcltiger Gleitkommawert";
}

// Runs StrToFloat and returns the message of the conversion failure, or "" when it parsed.
std::u16string FailureOf(std::u16string_view text, const TFormatSettings& settings = kPoint) {
    // Only EConvertError is caught; another exception type leaves the helper and fails the test.
    // The empty result can't be confused with a message, which at least holds the quotes.
    try {
        StrToFloat(text, settings);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return u"";
}

struct ParseCase {
    const char16_t* text;
    // Sign and exponent in four hex digits (bias 0x3FFF), then the 64-bit significand with its
    // leading 1 written out. 1.5 is 3FFF:C000000000000000, binary 1.1 times 2^0; -0.5 is BFFE, the
    // sign bit 8000 joined to 3FFE.
    const char* bits;
};

TEST(StrToFloat, AcceptsEveryShapeOfNumber) {
    // The odd shapes are deliberate: a lone separator is zero, an exponent marker without digits
    // counts as e0, and leading zeros in the exponent don't matter. A result too small for the
    // format becomes zero (1e-4960) instead of failing.
    const ParseCase cases[] = {
        {u"1", "3FFF:8000000000000000"},
        {u"  1.5  ", "3FFF:C000000000000000"},
        {u"1.", "3FFF:8000000000000000"},
        {u".5", "3FFE:8000000000000000"},
        {u"+.5", "3FFE:8000000000000000"},
        {u"-.5", "BFFE:8000000000000000"},
        {u"-0", "8000:0000000000000000"},
        {u".", "0000:0000000000000000"},
        {u" -. ", "8000:0000000000000000"},
        {u".e3", "0000:0000000000000000"},
        {u"0012.50", "4002:C800000000000000"},
        {u"1.4700", "3FFF:BC28F5C28F5C28F6"},
        {u"0.0014", "3FF5:B780346DC5D63886"},
        {u"0.1", "3FFB:CCCCCCCCCCCCCCCD"},
        {u"1e3", "4008:FA00000000000000"},
        {u"1E+3", "4008:FA00000000000000"},
        {u"1e-3", "3FF5:83126E978D4FDF3B"},
        {u"2e", "4000:8000000000000000"},
        {u"2e+", "4000:8000000000000000"},
        {u"2E-", "4000:8000000000000000"},
        {u"1e0500", "467B:F9B2FF649B8695D7"},
        {u"1e0000000000000003", "4008:FA00000000000000"},
        {u"1e-499", "3985:A40990A804D2811F"},
        {u"1e4932", "7FFE:D72CB2A95C7EF6CD"},
        {u"1.189731495357231765e4932", "7FFE:FFFFFFFFFFFFFFFF"},
        {u"123456789.123456789", "4019:EB79A2A3F35BA6E7"},
        {u"9999999999999999999", "403E:8AC7230489E7FFFF"},
        {u"18446744073709551616", "403F:8000000000000000"},
        {u"0.000000000000000000000000000000000001", "3F87:AA242499697392D3"},
        {u"1e-4950", "0000:0000000000000003"},
        {u"1e-4960", "0000:0000000000000000"},
        {u"0e4999", "0000:0000000000000000"},
        {u"0.0000000000e4999", "0000:0000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.text));
        EXPECT_EQ(Bits(StrToFloat(c.text, kPoint)), c.bits);
    }
}

TEST(StrToFloat, RejectsEverythingElseQuotingTheWholeText) {
    // Only U+0020 is skipped at the ends, so tabs and no-break spaces are refused, as are digits
    // of other scripts. Written exponents stop short of 5000: 1e-5000 fails although 1e-4960
    // parses as zero. 1e4933 has an acceptable exponent but exceeds the largest value, about
    // 1.19e4932.
    const char16_t* cases[] = {
        u"",        u" ",      u"   ",    u"abc",     u"+",     u"-",      u"+-1",     u"--1",
        u"e3",      u"1e+-3",  u"1.2.3",  u"1 2",     u" 1 x ", u"1,5",    u"1 000",   u"1'000",
        u"0x10",    u"INF",    u"-inf",   u"NAN",     u"\t1",   u"1\t",    u"\u00a01", u"1\u00a0",
        u"\u0661",  u"\uff11", u"1e5000", u"1e-5000", u"1e3.5", u"1e4933", u"-1e4933", u"1ee3",
        u"\u22121",  // the minus sign, then 1
        u"1\u2009",
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(Ascii(text));
        EXPECT_EQ(FailureOf(text), NotANumberMessage(text));
    }
}

TEST(StrToFloat, AcceptsOnlyTheCurrentSeparator) {
    EXPECT_EQ(Bits(StrToFloat(u"1,5", kComma)), "3FFF:C000000000000000");
    EXPECT_EQ(Bits(StrToFloat(u",", kComma)), "0000:0000000000000000");
    EXPECT_EQ(FailureOf(u"1.5", kComma), NotANumberMessage(u"1.5"));
    EXPECT_EQ(FailureOf(u"1,5", kPoint), NotANumberMessage(u"1,5"));
}

TEST(StrToFloat, SurvivesHostileText) {
    // The length is given because construction from the pointer alone would stop at the NUL and
    // leave just "1", a valid number.
    const std::u16string withNul(u"1\0", 2);
    const std::u16string loneHigh = u"1" + std::u16string(1, char16_t(0xD800));
    const std::u16string loneLow = std::u16string(1, char16_t(0xDFFF)) + u"2";
    for (const auto& text : {withNul, loneHigh, loneLow}) {
        EXPECT_EQ(FailureOf(text), NotANumberMessage(text));
    }
    // Every code unit other than the digits, sign, space, separator and exponent marker is
    // rejected on its own and after a digit.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // The loop counter is wider than char16_t so that it can pass 0xFFFF; a 16-bit one would
        // wrap to 0 and never end the loop.
        const char16_t c = static_cast<char16_t>(unit);
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u' ' || c == u'+' || c == u'-' ||
            c == u'e' || c == u'E') {
            continue;
        }
        const std::u16string text{u'1', c};
        // ASSERT stops at the first wrong code unit instead of reporting tens of thousands.
        ASSERT_EQ(FailureOf(text), NotANumberMessage(text)) << "code unit " << uint32_t(unit);
    }
}

TEST(StrToFloat, TooManyDigitsOverflowTheAccumulator) {
    // Digits accumulate as one extended integer; past its range the text is not a number even
    // when a negative exponent would bring the value back.
    const std::u16string huge = u"1" + std::u16string(5000, u'0') + u"e-499";
    // The digits alone make 1e5000, beyond the range, while the whole text would be 1e4501, within
    // it. The failure therefore comes from the digits and not from the final value.
    EXPECT_EQ(FailureOf(huge), NotANumberMessage(huge));
    // Leading zeros and long fractions of small value are fine.
    EXPECT_EQ(Bits(StrToFloat(std::u16string(100000, u'0') + u"1.5", kPoint)),
              "3FFF:C000000000000000");
    // The digits add up to just 1, scaled down by 100001 places, which underflows to zero. The
    // limit on written exponents doesn't apply to the count of fraction digits.
    EXPECT_EQ(Bits(StrToFloat(u"0." + std::u16string(100000, u'0') + u"1", kPoint)),
              "0000:0000000000000000");
}

TEST(StrToFloat, MegabyteTextsTakeLinearTime) {
    const std::u16string digits(1 << 20, u'7');
    const std::u16string spaces = u"1" + std::u16string(1 << 20, u' ');
    const std::u16string exponentZeros = u"1e" + std::u16string(1 << 20, u'0');
    const std::u16string garbage(1 << 20, u'x');
    const auto start = std::chrono::steady_clock::now();
    // A million sevens overflow the accumulator, so this text is refused, while the spaces and the
    // exponent zeros below leave the value at 1.
    EXPECT_EQ(FailureOf(digits), NotANumberMessage(digits));
    EXPECT_EQ(Bits(StrToFloat(spaces, kPoint)), "3FFF:8000000000000000");
    EXPECT_EQ(Bits(StrToFloat(exponentZeros, kPoint)), "3FFF:8000000000000000");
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
        // The expected text is split after \xa4 because a hex escape takes in every hex digit that
        // follows, and the b and c of the message are hex digits.
        EXPECT_STREQ(e.what(),
                     "' \xc3\xa4"
                     "bc ' ist kein g\xc3\xbcltiger Gleitkommawert");
    }
    // A surrogate pair becomes one four-byte sequence; a surrogate without its partner becomes
    // U+FFFD, EF BF BD in UTF-8.
    EXPECT_EQ(ToUtf8(u"\U0001F4B0"), "\xF0\x9F\x92\xB0");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

// The separator is a single UTF-16 unit. U+1D7D8 is one character but takes two units, so it falls
// back to the full stop just as "::" does.
TEST(FormatSettingsForSymbol, TakesOneCodeUnitElseFullStop) {
    EXPECT_EQ(FormatSettingsForSymbol(u",").DecimalSeparator, u',');
    EXPECT_EQ(FormatSettingsForSymbol(u"\u066b").DecimalSeparator, u'\u066b');
    EXPECT_EQ(FormatSettingsForSymbol(u"").DecimalSeparator, u'.');
    EXPECT_EQ(FormatSettingsForSymbol(u"::").DecimalSeparator, u'.');
    EXPECT_EQ(FormatSettingsForSymbol(u"\U0001D7D8").DecimalSeparator, u'.');
}

struct FormatCase {
    Extended value;
    const char* text;
};

TEST(FloatToStr, WritesGeneralFormatWith15Digits) {
    // Plain notation reaches 15 digits before the point and three zeros after it: 999999999999999
    // stays plain, 1E15 doesn't. 0.0001f lies slightly below 0.0001, so it needs a fourth zero and
    // turns scientific. Float literals show the digits of the single, hence 0.100000001490116, and
    // negative zero loses its sign.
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
        {FromBits("8000:0000000000000000"), "0"},
        {FromBits("4030:E35FA931A0000000"), "1E15"},
        {FromBits("4030:E35FA9319FFFC000"), "999999999999999"},
        {FromBits("4034:8E1BC9BF04000000"), "1E16"},
        {FromBits("402D:E0910C1BBEF20000"), "123456789012345"},
        {FromBits("3FF5:83126E978D4FDF3B"), "0.001"},
        {FromBits("3FF5:82F0E0A84BE40421"), "0.000999"},
        {FromBits("3FF1:D1816773ACA0069B"), "9.99E-5"},
        {FLT_MAX, "3.40282346638529E38"},
        {FLT_TRUE_MIN, "1.40129846432482E-45"},
        {FLT_MIN, "1.17549435082229E-38"},
        {FromBits("7FFE:FFFFFFFFFFFFFFFF"), "1.18973149535723E4932"},
        {FromBits("FFFE:FFFFFFFFFFFFFFFF"), "-1.18973149535723E4932"},
        {FromBits("0000:0000000000000001"), "3.64519953188247E-4951"},
        {FromBits("43E3:BF21E44003ACDD2D"), "1E300"},
        {FromBits("3C1A:AB70FE17C79AC6CA"), "1E-300"},
        {FromBits("403E:FFFFFFFFFFFFFFFF"), "1.84467440737096E19"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ascii(FloatToStr(c.value, kPoint)), c.text);
    }
}

TEST(FloatToStr, RoundsTo18DigitsThenHalfUpTo15) {
    // The fourth-last value is about 1.00000000000000500002 before rounding: 18 digits end in 500,
    // which rounds up at the 15th. The one after it is about 1.00000000000000499, which rounds
    // down to 1.
    const FormatCase cases[] = {
        {FromBits("4002:9FFFFFFFFFFFFFF4"),
         "10"},  // 9.99999999999999999: carry out of the first digit
        {FromBits("C002:9FFFFFFFFFFFFFF4"), "-10"},
        {FromBits("4030:E35FA9319FFFE000"),
         "1E15"},  // 999999999999999.5: carry into the scientific form
        {FromBits("3FF5:83126E978D4FDF32"), "0.001"},  // carry that leaves the scientific form
        {FromBits("3FFF:800000000000B425"), "1.00000000000001"},  // 18 digits end in 500: up
        {FromBits("3FFF:800000000000B3F6"), "1"},
        {FromBits("3FFF:9E06521462CEE6F4"), "1.23456789012345"},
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

// Reference digits from the C library's exact printf of the same value held in the hardware's
// long double (which holds every extended value exactly on the platforms built for), rounded
// to 15 digits half up independently.
std::string ReferenceFormat(long double value) {
    char buf[64];
    // One digit before the point and 17 after make 18 significant digits, the same first rounding
    // step the writer is tested for.
    std::snprintf(buf, sizeof buf, "%.17Le", value < 0 ? -value : value);
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    // Adding 1 makes the exponent count the digits before the point, reading the value as 0.ddd
    // times a power of ten: 1.47 has 1, 0.000123 has -3.
    int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    std::string d15 = digits.substr(0, 15);
    // The 16th digit alone decides half up; the two after it can't change the outcome.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && d15[i] == '9') d15[i--] = '0';
        // All 15 digits were nines and are now zeros, so the value becomes a 1 with zeros, one
        // decimal place higher.
        if (i < 0) {
            d15 = "1" + d15.substr(0, 14);
            ++exponent;
        } else {
            ++d15[i];
        }
    }
    while (d15.size() > 1 && d15.back() == '0') d15.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent > 15 || exponent < -3) {
        out += d15.substr(0, 1);
        if (d15.size() > 1) out += "." + d15.substr(1);
        out += "E" + std::to_string(exponent - 1);
    } else if (exponent <= 0) {
        // For 0.000123 the exponent is -3, giving "0.", three zeros and "123".
        out += "0." + std::string(-exponent, '0') + d15;
    } else {
        std::string whole = d15.substr(0, std::min<size_t>(exponent, d15.size()));
        // Puts back zeros stripped above: 100000000 is down to "1" with exponent 9 and is filled
        // up to nine digits.
        whole.resize(exponent, '0');
        out += whole;
        if (d15.size() > size_t(exponent)) out += "." + d15.substr(exponent);
    }
    return out;
}

TEST(FloatToStr, AgreesWithExactDecimalExpansion) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        Extended value;
        long double reference;
        if (i % 2) {
            // Any normal extended value: random significand and exponent.
            const uint64_t mantissa = random() | (uint64_t{1} << 63);
            const int exponent = int(random() % 32000) - 16000;
            value = Extended::FromBits(static_cast<uint16_t>(exponent + 16383), mantissa);
            // The significand is taken as an integer with bit 63 set, so 63 comes off the
            // exponent: 2^63 with exponent 0 gives 1.
            reference = std::ldexp(static_cast<long double>(mantissa), exponent - 63);
        } else {
            // Single-precision values of every magnitude, as the calculator produces them.
            const uint32_t bits = static_cast<uint32_t>(random()) & 0x7F7FFFFF;
            // The mask clears the sign and the lowest exponent bit, so the exponent field is never
            // all ones and neither infinity nor NaN appears. Subnormal singles can.
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (f == 0) continue;
            value = f;
            reference = f;
        }
        // A step of 3 against the alternation of 2 gives both kinds of value negative samples.
        if (i % 3 == 0) {
            value = -value;
            reference = -reference;
        }
        ASSERT_EQ(Ascii(FloatToStr(value, kPoint)), ReferenceFormat(reference)) << Bits(value);
    }
}

}  // namespace
