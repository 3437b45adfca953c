#include "extended.h"

#include <array>
#include <bit>
#include <utility>

#include "big_number.h"
#include "wide.h"

namespace halvex {

namespace {

using wide::U128;

constexpr int kBias = 16383;
constexpr uint16_t kMaxExponentField = 0x7FFF;
constexpr uint64_t kTop = uint64_t{1} << 63;

// A finite nonzero value as (m / 2^63) * 2^e, m with its top bit set.
struct Unpacked {
    bool negative;
    int64_t e;
    uint64_t m;
};

Unpacked Unpack(Extended x) {
    const bool negative = x.IsNegative();
    const int field = x.SignExponent() & 0x7FFF;
    uint64_t m = x.Significand();
    if (field == 0) {  // denormal: m * 2^(1 - bias - 63)
        const int shift = std::countl_zero(m);
        return {negative, 1 - kBias - shift, m << shift};
    }
    // An unnormal (integer bit clear, which this code never makes) is read by its value.
    const int shift = std::countl_zero(m);
    return {negative, field - kBias - shift, m << shift};
}

Extended Signed(bool negative, Extended magnitude) {
    return negative ? -magnitude : magnitude;
}

Extended NaN() {  // the x87 default NaN
    return Extended::FromBits(0xFFFF, 0xC000000000000000);
}

// Rounds (M + a sticky fraction below its last bit) * 2^E to the extended format: nearest,
// ties to even; denormal below the normal range, infinite above it.
Extended RoundPack(bool negative, U128 M, int64_t E, bool sticky) {
    if (M.hi == 0 && M.lo == 0) {
        // Only a sticky remainder: far below the smallest denormal.
        return Signed(negative, Extended());
    }
    const int lz = wide::LeadingZeros(M);
    M = wide::ShiftLeft(M, lz);  // top bit at 127: value = M / 2^127 * 2^(E + 127 - lz)
    const int64_t exponent = E + 127 - lz;
    int64_t field = exponent + kBias;
    if (field >= 1 && field < kMaxExponentField - 1) {
        // The usual case, a normal result: the high word is kept, the low word rounds it.
        uint64_t significand = M.hi;
        const bool up = (M.lo >> 63) && ((M.lo << 1) || sticky || (significand & 1));
        if (up && ++significand == 0) {
            significand = kTop;
            ++field;
        }
        return Extended::FromBits(static_cast<uint16_t>(field | (negative ? 0x8000 : 0)),
                                  significand);
    }
    // Bits dropped below the 64 kept: 64, and more for a denormal.
    int64_t drop = 64;
    if (field < 1) {
        drop += 1 - field;
        field = 0;
    }
    // Beyond 128 dropped bits the value is below half the smallest denormal: zero.
    bool below = sticky;
    U128 kept;
    bool roundBit = false;
    if (drop <= 128) {
        // The round bit is bit drop - 1; everything under it is sticky.
        kept = wide::ShiftRight(M, static_cast<int>(drop - 1), below);
        roundBit = kept.lo & 1;
        bool roundBitOut = false;  // the round bit itself is not sticky
        kept = wide::ShiftRight(kept, 1, roundBitOut);
    }
    uint64_t significand = kept.lo;
    if (roundBit && (below || (significand & 1))) ++significand;
    if (field == 0) {
        // A denormal that rounds up into the normal range carries into the integer bit.
        if (significand & kTop) field = 1;
    } else if (significand == 0) {  // carried out of 64 bits
        significand = kTop;
        ++field;
    }
    if (field >= kMaxExponentField) return Signed(negative, Extended::Infinity());
    return Extended::FromBits(static_cast<uint16_t>(field | (negative ? 0x8000 : 0)), significand);
}

// Powers of ten that the format holds exactly (5^27 < 2^64): 5^k * 2^k, with the reciprocals
// of their significands, so that the usual field text divides without a division.
constexpr int kExactPowers = 27;
struct PowerOfTen {
    Extended value;
    Unpacked unpacked;
    uint64_t reciprocal;
};
constexpr auto kPowersOfTen = [] {
    std::array<PowerOfTen, kExactPowers + 1> powers{};
    uint64_t five = 1;
    for (int k = 0; k <= kExactPowers; ++k, five *= 5) {
        const Extended p = Extended::FromInteger(five);
        const uint16_t field = static_cast<uint16_t>(p.SignExponent() + k);
        powers[k] = {Extended::FromBits(field, p.Significand()),
                     {false, field - kBias, p.Significand()},
                     wide::Reciprocal(p.Significand())};
    }
    return powers;
}();

}  // namespace

Extended operator*(Extended a, Extended b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) return NaN();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsZero() || b.IsZero()) return NaN();
        return Signed(negative, Extended::Infinity());
    }
    if (a.IsZero() || b.IsZero()) return Signed(negative, Extended());
    const Unpacked x = Unpack(a), y = Unpack(b);
    // (mx / 2^63) * (my / 2^63) = P / 2^126, exact.
    return RoundPack(negative, wide::Multiply(x.m, y.m), x.e + y.e - 126, false);
}

namespace {

// x / y for finite nonzero values, with `divide` the 128 / 64 division by y.m.
template <class Divide>
Extended Quotient(bool negative, Unpacked x, Unpacked y, Divide divide) {
    // Two quotient words of (mx * 2^64) / my, or of (mx * 2^63) / my when mx >= my, so that
    // the first fits 64 bits; the second word and the remainder carry the rounding.
    const bool shifted = x.m >= y.m;
    const U128 numerator = shifted ? U128{x.m >> 1, x.m << 63} : U128{x.m, 0};
    uint64_t remainder;
    const uint64_t high = divide(numerator, remainder);
    const int64_t field = x.e - y.e - (shifted ? 0 : 1) + kBias;
    if (field >= 1 && field < kMaxExponentField - 1) {
        // A normal result: the remainder against half the divisor rounds the quotient.
        uint64_t significand = high;
        const uint64_t rest = y.m - remainder;  // remainder > y.m / 2 exactly when rest < it
        if ((remainder > rest || (remainder == rest && (significand & 1))) && ++significand == 0)
            return RoundPack(negative, U128{1, 0}, field - kBias - 63, false);  // 2^64
        return Extended::FromBits(static_cast<uint16_t>(field | (negative ? 0x8000 : 0)),
                                  significand);
    }
    const uint64_t low = divide(U128{remainder, 0}, remainder);
    // (high * 2^64 + low) / 2^(128 or 127) * 2^(ex - ey)
    return RoundPack(negative, U128{high, low}, x.e - y.e - (shifted ? 127 : 128), remainder != 0);
}

// x / 10^k for a finite nonzero x: the division through the power's reciprocal.
Extended QuotientByPower(bool negative, Unpacked x, const PowerOfTen& power) {
    return Quotient(negative, x, power.unpacked, [&](U128 n, uint64_t& remainder) {
        return wide::DivideByReciprocal(n, power.unpacked.m, power.reciprocal, remainder);
    });
}

}  // namespace

Extended operator/(Extended a, Extended b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) return NaN();
    if (!a.IsFinite()) return b.IsFinite() ? Signed(negative, Extended::Infinity()) : NaN();
    if (!b.IsFinite()) return Signed(negative, Extended());
    if (b.IsZero()) return a.IsZero() ? NaN() : Signed(negative, Extended::Infinity());
    if (a.IsZero()) return Signed(negative, Extended());
    const Unpacked y = Unpack(b);
    return Quotient(negative, Unpack(a), y,
                    [&](U128 n, uint64_t& remainder) { return wide::Divide(n, y.m, remainder); });
}

Extended operator+(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return NaN();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (!a.IsFinite() && !b.IsFinite() && a.IsNegative() != b.IsNegative()) return NaN();
        return a.IsFinite() ? b : a;
    }
    if (a.IsZero() && b.IsZero()) {
        // -0 only when both are -0 (round to nearest).
        return a.IsNegative() && b.IsNegative() ? a : Extended();
    }
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    Unpacked x = Unpack(a), y = Unpack(b);
    if (x.e < y.e || (x.e == y.e && x.m < y.m)) std::swap(x, y);  // |x| >= |y|
    const U128 big{x.m, 0};
    bool sticky = false;
    const int64_t distance = x.e - y.e;
    U128 small = wide::ShiftRight(U128{y.m, 0}, distance > 128 ? 128 : int(distance), sticky);
    // Big and small are (value / 2^127) * 2^x.e
    if (x.negative == y.negative) {
        bool carry;
        U128 sum = wide::Add(big, small, carry);
        int64_t e = x.e - 127;
        if (carry) {
            sum = wide::ShiftRight(sum, 1, sticky);
            sum.hi |= kTop;
            ++e;
        }
        return RoundPack(x.negative, sum, e, sticky);
    }
    // A lost bit of the smaller magnitude lowers the difference below the last kept bit: take
    // one from it and keep the rest as sticky (the guard bits make this exact for rounding).
    if (sticky) {
        bool carry;
        small = wide::Add(small, U128{0, 1}, carry);
    }
    const U128 difference = wide::Subtract(big, small);
    if (difference.hi == 0 && difference.lo == 0 && !sticky) return Extended();  // x - x = +0
    return RoundPack(x.negative, difference, x.e - 127, sticky);
}

Extended operator-(Extended a, Extended b) {
    return a + -b;
}

Extended Extended::ScaledByPowerOfTen(Extended value, int64_t n) {
    if (n >= 0 && n <= kExactPowers) return value * kPowersOfTen[n].value;
    if (n < 0 && n >= -kExactPowers) {
        // One correctly rounded division by the exactly held power.
        const PowerOfTen& power = kPowersOfTen[-n];
        if (value.IsZero() || !value.IsFinite()) return value / power.value;
        return QuotientByPower(value.IsNegative(), Unpack(value), power);
    }
    if (value.IsZero() || !value.IsFinite()) return value;
    const Unpacked x = Unpack(value);
    // Far beyond the range whatever the value: a finite one lies in [3.6e-4951, 1.2e4932].
    if (n > 9900) return Signed(x.negative, Infinity());
    if (n < -9900) return Signed(x.negative, Extended());
    // value * 10^n = m * 5^n * 2^(e - 63 + n): a big product, or a big quotient when n < 0.
    const int64_t e = x.e - 63 + n;
    if (n > 0) {
        BigNumber product(x.m);
        product.MultiplyByPowerOfFive(n);
        bool sticky = false;
        const U128 top = product.Top128(sticky);
        const int64_t dropped = product.BitLength() > 128 ? product.BitLength() - 128 : 0;
        return RoundPack(x.negative, top, e + dropped, sticky);
    }
    BigNumber divisor(1);
    divisor.MultiplyByPowerOfFive(-n);
    // m * 2^k / 5^-n with k chosen so that the quotient has 127 or 128 bits.
    const int64_t k = 127 + divisor.BitLength() - 64;
    BigNumber numerator(x.m);
    numerator.ShiftLeft(k);
    const U128 quotient = Divide(numerator, divisor, 128);
    return RoundPack(x.negative, quotient, e - k, !numerator.IsZero());
}

Extended Extended::FromDecimal(uint64_t digits, int64_t n) {
    if (digits != 0 && n < 0 && n >= -kExactPowers) {
        const int shift = std::countl_zero(digits);
        return QuotientByPower(false, Unpacked{false, 63 - shift, digits << shift},
                               kPowersOfTen[-n]);
    }
    return ScaledByPowerOfTen(FromInteger(digits), n);
}

bool Extended::ToFloat(float& out) const {
    if (!IsFinite()) return false;
    if (IsZero()) {
        out = IsNegative() ? -0.0f : 0.0f;
        return true;
    }
    const Unpacked x = Unpack(*this);
    // Kept bits: 24 for a normal single, fewer for a subnormal.
    int64_t field = x.e + 127;
    int64_t drop = 40;
    if (field < 1) {
        drop += 1 - field;
        field = 0;
    }
    uint64_t kept = 0;
    bool roundBit = false, below = false;
    if (drop <= 64) {
        kept = drop == 64 ? 0 : x.m >> drop;
        roundBit = (x.m >> (drop - 1)) & 1;
        below = drop > 1 && (x.m << (65 - drop)) != 0;
    }
    if (roundBit && (below || (kept & 1))) ++kept;
    if (field == 0) {
        if (kept & (1 << 23)) field = 1;  // rounded up to the smallest normal
    } else if (kept == (1 << 24)) {
        kept >>= 1;
        ++field;
    }
    if (field >= 0xFF) return false;
    const uint32_t bits = (IsNegative() ? 0x80000000u : 0u) | (static_cast<uint32_t>(field) << 23) |
                          (static_cast<uint32_t>(kept) & 0x7FFFFF);
    out = BitCast<float>(bits);
    return true;
}

Extended::Decomposed Extended::Decompose() const {
    const Unpacked x = Unpack(*this);
    const int zeros = std::countr_zero(x.m);
    return {x.m >> zeros, x.e - 63 + zeros};
}

}  // namespace halvex
