// The x87 extended format, in software: sign, 15-bit biased exponent and 64-bit significand
// with an explicit integer bit, as normal, denormal (exponent field 0), zero, infinite and
// NaN values. Every operation rounds to nearest, ties to even, at 64 bits, exactly as the x87
// unit does at 64-bit precision with its exceptions masked, so the calculator gives the same
// digits on every processor and compiler.
#pragma once

#include <bit>
#include <cstdint>

namespace halvex {

// The bits of a value as another type of the same size: std::bit_cast, which the standard
// library of the WebAssembly build does not have yet, by the compilers' own built-in.
template <class To, class From>
constexpr To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

class Extended {
  public:
    constexpr Extended() = default;  // +0
    // Exact widening of a single-precision value.
    constexpr Extended(float value);  // NOLINT(google-explicit-constructor): exact
    // An integer, exactly (64 bits always fit).
    static constexpr Extended FromInteger(uint64_t value);
    // The value with these bits: sign and exponent field, and significand.
    static constexpr Extended FromBits(uint16_t signExponent, uint64_t significand) {
        Extended e;
        e.signExponent_ = signExponent;
        e.significand_ = significand;
        return e;
    }
    static constexpr Extended Infinity() { return FromBits(0x7FFF, uint64_t{1} << 63); }

    constexpr uint16_t SignExponent() const { return signExponent_; }
    constexpr uint64_t Significand() const { return significand_; }

    constexpr bool IsNegative() const { return signExponent_ & 0x8000; }
    constexpr bool IsZero() const {
        return significand_ == 0 && (signExponent_ & 0x7FFF) != 0x7FFF;
    }
    constexpr bool IsFinite() const { return (signExponent_ & 0x7FFF) != 0x7FFF; }
    constexpr bool IsNaN() const { return !IsFinite() && (significand_ << 1) != 0; }

    constexpr Extended operator-() const { return FromBits(signExponent_ ^ 0x8000, significand_); }
    constexpr Extended Abs() const { return FromBits(signExponent_ & 0x7FFF, significand_); }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);

    // value * 10^n, rounded once from the exact product (or quotient).
    static Extended ScaledByPowerOfTen(Extended value, int64_t n);
    // digits * 10^n, rounded once: the same for an integer, faster for the usual field text.
    static Extended FromDecimal(uint64_t digits, int64_t n);

    // Rounded to single precision (nearest, ties to even; below the single range to a
    // subnormal or zero). False when the rounded magnitude is beyond the largest finite single
    // (or the value is not finite): the caller's overflow.
    bool ToFloat(float& out) const;

    // A finite nonzero value as m * 2^e exactly, m odd.
    struct Decomposed {
        uint64_t m;
        int64_t e;
    };
    Decomposed Decompose() const;

  private:
    uint16_t signExponent_ = 0;
    uint64_t significand_ = 0;
};

constexpr Extended::Extended(float value) {
    const uint32_t bits = BitCast<uint32_t>(value);
    signExponent_ = static_cast<uint16_t>((bits >> 16) & 0x8000);
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint64_t fraction = bits & 0x7FFFFF;
    if (exponent == 0xFF) {
        signExponent_ |= 0x7FFF;
        significand_ = (uint64_t{1} << 63) | (fraction << 40);
    } else if (exponent != 0) {
        signExponent_ |= static_cast<uint16_t>(exponent - 127 + 16383);
        significand_ = (uint64_t{1} << 63) | (fraction << 40);
    } else if (fraction != 0) {                        // a subnormal single is a normal extended
        const int shift = std::countl_zero(fraction);  // 41 to 63
        signExponent_ |= static_cast<uint16_t>(-126 - (shift - 40) + 16383);
        significand_ = fraction << shift;
    }
}

constexpr Extended Extended::FromInteger(uint64_t value) {
    if (value == 0) return {};
    const int shift = std::countl_zero(value);
    return FromBits(static_cast<uint16_t>(16383 + 63 - shift), value << shift);
}

}  // namespace halvex
