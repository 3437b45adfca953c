#include "number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

using u128 = unsigned __int128;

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
    uint64_t integer = 0;
    Extended acc = 0;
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
                acc = static_cast<Extended>(integer);
            }
            acc = acc * 10;
            acc = acc + static_cast<Extended>(digit);
        }
    };
    add(integerBegin, integerEnd);
    add(fractionBegin, fractionEnd);
    return extended ? acc : static_cast<Extended>(integer);
}

// Powers of ten that the extended format holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr Extended kExactPowerOfTen[kExactPowers + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// acc * 10^n for |n| <= kExactPowers: one correctly rounded operation.
Extended ScaleByExactPowerOfTen(Extended acc, int64_t n) {
    return n >= 0 ? acc * kExactPowerOfTen[n] : acc / kExactPowerOfTen[-n];
}

// A positive number m * 2^e with m in [1, 2), carried in quadruple precision (113-bit
// significand) so that a power of ten built by repeated squaring stays far more precise than
// the 64 bits it is finally rounded to, and the exponent never overflows.
struct WideNumber {
    __float128 m;
    int64_t e;
};

WideNumber Normalized(__float128 m, int64_t e) {
    u128 bits;
    std::memcpy(&bits, &m, sizeof bits);
    const int biased = static_cast<int>((bits >> 112) & 0x7FFF);
    bits = (bits & ~(static_cast<u128>(0x7FFF) << 112)) | (static_cast<u128>(16383) << 112);
    std::memcpy(&m, &bits, sizeof bits);
    return {m, e + biased - 16383};
}

WideNumber Times(WideNumber x, WideNumber y) {
    return Normalized(x.m * y.m, x.e + y.e);
}

WideNumber PowerOfTen(int64_t n) {
    WideNumber result{1, 0};
    WideNumber base{static_cast<__float128>(1.25), 3};  // 10 = 1.25 * 2^3
    for (; n > 0; n >>= 1) {
        if (n & 1) result = Times(result, base);
        base = Times(base, base);
    }
    return result;
}

// acc * 10^n for scales beyond the exact powers; acc is a finite integer value >= 1.
[[gnu::noinline]] Extended ScaleByWidePowerOfTen(Extended acc, int64_t n) {
    // acc lies in [1, 1.19e4932]: beyond these scales the result is out of range for sure.
    if (n > 4933) return std::numeric_limits<Extended>::infinity();
    if (n < -9900) return 0;
    const WideNumber a = Normalized(static_cast<__float128>(acc), 0);
    const WideNumber p = PowerOfTen(n < 0 ? -n : n);
    const WideNumber r = n > 0 ? Times(a, p) : Normalized(a.m / p.m, a.e - p.e);
    return std::ldexp(static_cast<Extended>(r.m), static_cast<int>(r.e));
}

// acc * 10^n rounded to extended precision; acc is an integer value >= 0 (infinite once the
// digits overflowed the accumulator).
Extended ScaleByPowerOfTen(Extended acc, int64_t n) {
    if (n >= -kExactPowers && n <= kExactPowers) return ScaleByExactPowerOfTen(acc, n);
    if (acc == 0 || !std::isfinite(acc)) return acc;
    return ScaleByWidePowerOfTen(acc, n);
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

// A small arbitrary-precision unsigned integer, for the rare values whose exact decimal
// digits do not fit 128-bit arithmetic (very large or very small magnitudes).
class BigNumber {
  public:
    explicit BigNumber(uint64_t v)
        : limbs_{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)} {
        Trim();
    }
    void ShiftLeft(int64_t bits) {
        const size_t words = static_cast<size_t>(bits / 32);
        const int rest = static_cast<int>(bits % 32);
        if (rest) {
            uint32_t carry = 0;
            for (auto& limb : limbs_) {
                const uint32_t next = limb >> (32 - rest);
                limb = (limb << rest) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), words, 0);
    }
    void ShiftRightOne() {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        Trim();
    }
    void MultiplyBy(uint32_t factor) {
        uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    }
    void MultiplyByPowerOfTen(int64_t n) {
        for (; n >= 9; n -= 9) MultiplyBy(1000000000);
        for (; n > 0; --n) MultiplyBy(10);
    }
    void Subtract(const BigNumber& other) {  // requires *this >= other
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t d = static_cast<int64_t>(limbs_[i]) - borrow -
                        (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = d < 0;
            limbs_[i] = static_cast<uint32_t>(d + (borrow << 32));
        }
        Trim();
    }
    friend int Compare(const BigNumber& x, const BigNumber& y) {
        if (x.limbs_.size() != y.limbs_.size()) return x.limbs_.size() < y.limbs_.size() ? -1 : 1;
        for (size_t i = x.limbs_.size(); i-- > 0;) {
            if (x.limbs_[i] != y.limbs_[i]) return x.limbs_[i] < y.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

  private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint32_t> limbs_;  // least significant first
};

// floor(v) and how the remainder compares with one half, for v = m * 2^e * 10^s.
struct ScaledValue {
    uint64_t floor;
    int remainderVsHalf;  // -1, 0 or +1
};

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
    uint64_t q = 0;
    BigNumber shifted = den;
    shifted.ShiftLeft(63);
    for (int bit = 63; bit >= 0; --bit) {
        if (Compare(num, shifted) >= 0) {
            num.Subtract(shifted);
            q |= uint64_t{1} << bit;
        }
        shifted.ShiftRightOne();
    }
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
    // Exact decomposition of the extended value: m * 2^e.
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &magnitude, sizeof magnitude);
    uint64_t m;
    uint16_t exponentBits;
    std::memcpy(&m, raw, 8);
    std::memcpy(&exponentBits, raw + 8, 2);
    exponentBits &= 0x7FFF;
    int64_t e = (exponentBits == 0 ? 1 : exponentBits) - 16383 - 63;
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;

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
    Extended magnitude;
    if ((integerEnd - integerBegin) + fractionDigits <= 19 && scale >= -kExactPowers &&
        scale <= kExactPowers) {
        // The usual field text: one correctly rounded operation on an exact integer.
        magnitude = ScaleByExactPowerOfTen(static_cast<Extended>(integer), scale);
    } else {
        magnitude = ScaleByPowerOfTen(
            AccumulateLongRuns(integerBegin, integerEnd, fractionBegin, fractionEnd), scale);
        if (!std::isfinite(magnitude)) ThrowNotANumber(text);
    }
    return negative ? -magnitude : magnitude;
}

FieldText FloatToStr(Extended value, const TFormatSettings& settings) {
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
    if (value == 0) return u"0";

    // 18 digits, then 15 digits rounding half up, then without trailing zeros: 0.D * 10^E.
    const Digits18 d18 = RoundTo18Digits(std::fabs(value));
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
    if (value < 0) out += u'-';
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
