#include "number_text.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "big_number.h"

namespace halvex {

TFormatSettings FormatSettings;

TFormatSettings FormatSettingsForSymbol(std::u16string_view decimalSymbol) {
    TFormatSettings settings;
    if (decimalSymbol.size() == 1) settings.DecimalSeparator = decimalSymbol[0];
    return settings;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace {

constexpr uint64_t kTen17 = 100000000000000000ULL;
constexpr uint64_t kTen18 = 1000000000000000000ULL;

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// ---------------------------------------------------------------------------------------------
// Parsing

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
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' ist kein g\u00fcltiger Gleitkommawert";
    throw EConvertError(std::move(message));
}

// ---------------------------------------------------------------------------------------------
// Formatting

// floor(v) and how the remainder compares with one half, for v = m * 2^e * 10^s.
struct ScaledValue {
    uint64_t floor;
    int remainderVsHalf;  // -1, 0 or +1
};

#if defined(__SIZEOF_INT128__) && !defined(HALVEX_PORTABLE_WIDE)
using u128 = unsigned __int128;

constexpr u128 PowerOfTen128(int n) {
    u128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Fast exact path in 128-bit integers; false when the operands do not fit.
bool ScaleExactly128(uint64_t m, int64_t e, int64_t s, ScaledValue& out) {
    const int bits = 64 - std::countl_zero(m);
    if (e >= 0 && s >= 0) {  // an integer below 10^19
        if (bits + e > 64) return false;
        out = {(m << e) * static_cast<uint64_t>(PowerOfTen128(static_cast<int>(s))), -1};
        return true;
    }
    if (e >= 0) {  // (m * 2^e) / 10^-s
        if (bits + e > 127 || -s > 38) return false;
        const u128 v = static_cast<u128>(m) << e;
        const u128 p = PowerOfTen128(static_cast<int>(-s));
        const u128 r = v % p;
        out = {static_cast<uint64_t>(v / p), r * 2 < p ? -1 : (r * 2 == p ? 0 : 1)};
        return true;
    }
    if (s >= 0) {  // (m * 10^s) / 2^-e
        if (s > 38 || -e > 127) return false;
        const u128 p = PowerOfTen128(static_cast<int>(s));
        if (m > ~static_cast<u128>(0) / p) return false;
        const u128 v = m * p;
        const int shift = static_cast<int>(-e);
        const u128 r = v & ((static_cast<u128>(1) << shift) - 1);
        const u128 half = static_cast<u128>(1) << (shift - 1);
        out = {static_cast<uint64_t>(v >> shift), r < half ? -1 : (r == half ? 0 : 1)};
        return true;
    }
    return false;
}
#else
// Without a 128-bit integer type every value takes the arbitrary-precision path.
bool ScaleExactly128(uint64_t, int64_t, int64_t, ScaledValue&) {
    return false;
}
#endif

// The same in arbitrary precision, as a fraction num / den with a quotient below 2^64.
ScaledValue ScaleExactlyBig(uint64_t m, int64_t e, int64_t s) {
    BigNumber num(m), den(1);
    if (e >= 0) {
        num.ShiftLeft(e);
    } else {
        den.ShiftLeft(-e);
    }
    if (s >= 0) {
        num.MultiplyByPowerOfTen(s);
    } else {
        den.MultiplyByPowerOfTen(-s);
    }
    const uint64_t q = Divide(num, den, 64).lo;
    num.ShiftLeft(1);
    return {q, Compare(num, den)};
}

ScaledValue Scale(uint64_t m, int64_t e, int64_t s) {
    ScaledValue v;
    if (ScaleExactly128(m, e, s, v)) return v;
    return ScaleExactlyBig(m, e, s);
}

// The magnitude as 18 significant digits (round to nearest, ties to even): digits in
// [10^17, 10^18) and k with magnitude ~ digits * 10^(k - 17).
struct Digits18 {
    uint64_t digits;
    int64_t k;
};

Digits18 RoundTo18Digits(Extended magnitude) {
    const auto [m, e] = magnitude.Decompose();

    // floor(log10(magnitude)) within one, corrected below.
    const int64_t log2 = e + 63 - std::countl_zero(m);
    int64_t k = (log2 * 661971961083LL) >> 41;
    ScaledValue v = Scale(m, e, 17 - k);
    while (v.floor >= kTen18) v = Scale(m, e, 17 - ++k);
    while (v.floor < kTen17) v = Scale(m, e, 17 - --k);

    uint64_t digits = v.floor;
    if (v.remainderVsHalf > 0 || (v.remainderVsHalf == 0 && (digits & 1))) ++digits;
    if (digits == kTen18) {
        digits = kTen17;
        ++k;
    }
    return {digits, k};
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

FieldText FloatToStr(Extended value, const TFormatSettings& settings) {
    if (value.IsNaN()) return u"NAN";
    if (!value.IsFinite()) return value.IsNegative() ? u"-INF" : u"INF";
    if (value.IsZero()) return u"0";

    // 18 digits, then 15 digits rounding half up, then without trailing zeros: 0.D * 10^E.
    const Digits18 d18 = RoundTo18Digits(value.Abs());
    uint64_t digits = d18.digits / 1000 + (d18.digits % 1000 >= 500);
    int64_t exponent = d18.k + 1;
    if (digits == kTen18 / 1000) {
        digits /= 10;
        ++exponent;
    }
    char16_t d[15];
    int count = 15;
    for (int j = 14; j >= 0; --j, digits /= 10) d[j] = static_cast<char16_t>(u'0' + digits % 10);
    while (d[count - 1] == u'0') --count;

    FieldText out;
    out.reserve(32);
    if (value.IsNegative()) out += u'-';
    if (exponent > 15 || exponent < -3) {
        out += d[0];
        if (count > 1) {
            out += settings.DecimalSeparator;
            out.append(d + 1, count - 1);
        }
        out += u'E';
        int64_t shown = exponent - 1;
        if (shown < 0) {
            out += u'-';
            shown = -shown;
        }
        char16_t e[8];
        int len = 0;
        do {
            e[len++] = static_cast<char16_t>(u'0' + shown % 10);
            shown /= 10;
        } while (shown);
        while (len) out += e[--len];
    } else if (exponent <= 0) {
        out += u'0';
        out += settings.DecimalSeparator;
        out.append(static_cast<size_t>(-exponent), u'0');
        out.append(d, count);
    } else {
        const int whole = static_cast<int>(exponent);
        for (int j = 0; j < whole; ++j) out += j < count ? d[j] : u'0';
        if (count > whole) {
            out += settings.DecimalSeparator;
            out.append(d + whole, count - whole);
        }
    }
    return out;
}

}  // namespace halvex
