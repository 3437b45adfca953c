#include <cstdint>

#include "number_text.h"
#include "texts.h"

namespace halvex {

namespace {

constexpr uint64_t kTen18 = 1000000000000000000ULL;

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// All digits of the integer and fraction runs accumulated as acc * 10 + digit in extended
// precision, left to right. While the value stays below 2^64 the extended arithmetic is exact,
// so the first digits go into a plain integer. For the rare long texts; StrToFloat does the
// usual ones itself.
[[gnu::noinline]] Extended AccumulateLongRuns(const char16_t* integerBegin,
                                              const char16_t* integerEnd,
                                              const char16_t* fractionBegin,
                                              const char16_t* fractionEnd) {
    const Extended ten = Extended::FromInteger(10);
    uint64_t integer = 0;
    Extended acc;
    bool extended = false;
    auto add = [&](const char16_t* begin, const char16_t* end) {
        for (const char16_t* p = begin; p != end; ++p) {
            const unsigned digit = *p - u'0';
            if (!extended && integer < kTen18) {
                integer = integer * 10 + digit;
                continue;
            }
            if (!extended) {
                extended = true;
                acc = Extended::FromInteger(integer);
            }
            acc = acc * ten;
            acc = acc + Extended::FromInteger(digit);
        }
    };
    add(integerBegin, integerEnd);
    add(fractionBegin, fractionEnd);
    return extended ? acc : Extended::FromInteger(integer);
}

[[noreturn]] void ThrowNotANumber(std::u16string_view text) {
    throw EConvertError(texts::NotANumber(text));
}

}  // namespace

Extended StrToFloat(std::u16string_view text, const TFormatSettings& settings) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p != end && *p == u' ') ++p;

    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';

    // Up to 19 digits are exact in a 64-bit integer; longer runs are summed again below.
    uint64_t integer = 0;
    const char16_t* const integerBegin = p;
    for (; p != end && IsAsciiDigit(*p); ++p) integer = integer * 10 + (*p - u'0');
    const char16_t* const integerEnd = p;
    const char16_t* fractionBegin = p;
    const bool separator = p != end && *p == settings.DecimalSeparator;
    if (separator) {
        fractionBegin = ++p;
        for (; p != end && IsAsciiDigit(*p); ++p) integer = integer * 10 + (*p - u'0');
    }
    const char16_t* const fractionEnd = p;
    if (integerBegin == integerEnd && !separator) ThrowNotANumber(text);

    int exponent = 0;
    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == u'+' || *p == u'-')) negativeExponent = *p++ == u'-';
        // Digits are taken while the running value is below 500; any further digit is left over.
        for (; p != end && IsAsciiDigit(*p) && exponent < 500; ++p) {
            exponent = exponent * 10 + (*p - u'0');
        }
        if (negativeExponent) exponent = -exponent;
    }

    while (p != end && *p == u' ') ++p;
    if (p != end) ThrowNotANumber(text);

    const int64_t fractionDigits = fractionEnd - fractionBegin;
    const int64_t scale = exponent - fractionDigits;
    // Up to 19 digits are the exact integer read above; more are summed again, rounding at
    // each step. Then one correctly rounded scaling by the power of ten.
    const Extended magnitude =
        (integerEnd - integerBegin) + fractionDigits <= 19
            ? Extended::FromDecimal(integer, scale)
            : Extended::ScaledByPowerOfTen(
                  AccumulateLongRuns(integerBegin, integerEnd, fractionBegin, fractionEnd), scale);
    if (!magnitude.IsFinite()) ThrowNotANumber(text);
    return negative ? -magnitude : magnitude;
}

}  // namespace halvex
