#include <array>
#include <bit>
#include <cstdint>

#include "big_number.h"
#include "number_text.h"
#include "wide.h"

namespace halvex {

namespace {

constexpr uint64_t kTen17 = 100000000000000000ULL;
constexpr uint64_t kTen18 = 1000000000000000000ULL;

// floor(v) and how the remainder compares with one half, for v = m * 2^e * 10^s.
struct ScaledValue {
    uint64_t floor;
    int remainderVsHalf;  // -1, 0 or +1
};

// 10^n for n up to 38, the largest that fits 128 bits.
constexpr auto kPowersOfTen = [] {
    std::array<wide::U128, 39> powers{};
    powers[0] = {0, 1};
    for (size_t n = 1; n < powers.size(); ++n) {
        bool overflow = false;
        powers[n] = wide::Multiply(powers[n - 1], 10, overflow);
    }
    return powers;
}();

// How a remainder r of a division by d compares with d / 2: -1, 0 or +1.
int VersusHalf(uint64_t r, uint64_t d) {
    return r < d - r ? -1 : (r == d - r ? 0 : 1);
}

// Fast exact path in 128-bit integers; false when the operands do not fit.
bool ScaleExactly128(uint64_t m, int64_t e, int64_t s, ScaledValue& out) {
    if (s > 38 || s < -38) return false;
    const int bits = 64 - std::countl_zero(m);
    bool overflow = false;
    if (e >= 0 && s >= 0) {  // an integer below 10^19
        if (bits + e > 64) return false;
        const wide::U128 v = wide::Multiply(kPowersOfTen[size_t(s)], m << e, overflow);
        if (overflow || v.hi) return false;
        out = {v.lo, -1};
        return true;
    }
    if (e >= 0) {  // (m * 2^e) / 10^-s, with a divisor below 2^64
        const wide::U128 p = kPowersOfTen[size_t(-s)];
        if (bits + e > 127 || p.hi) return false;
        const wide::U128 v = wide::ShiftLeft({0, m}, int(e));
        if (v.hi >= p.lo) return false;  // the quotient would not fit 64 bits
        uint64_t r = 0;
        const uint64_t q = wide::Divide(v, p.lo, r);
        out = {q, VersusHalf(r, p.lo)};
        return true;
    }
    if (s >= 0) {  // (m * 10^s) / 2^-e
        if (-e > 127) return false;
        const wide::U128 v = wide::Multiply(kPowersOfTen[size_t(s)], m, overflow);
        if (overflow) return false;
        // Shifted by one bit less first, so that the last bit out is the half's.
        bool belowHalf = false;
        const wide::U128 twice = wide::ShiftRight(v, int(-e) - 1, belowHalf);
        if (twice.hi >> 1) return false;  // the quotient would not fit 64 bits
        const uint64_t q = (twice.lo >> 1) | (twice.hi << 63);
        out = {q, !(twice.lo & 1) ? -1 : (belowHalf ? 1 : 0)};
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
