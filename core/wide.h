// 128-bit unsigned arithmetic for the extended format: a pair of 64-bit words, with the two
// operations that need more than word arithmetic (the full 64 x 64 product and the 128 / 64
// division) done by the compiler's unsigned __int128 where it has one, and by 32-bit pieces
// elsewhere (or where HALVEX_PORTABLE_WIDE asks for them). Both forms are always compiled, so
// that tests can hold one against the other.
#pragma once

#include <bit>
#include <cstdint>

namespace halvex::wide {

struct U128 {
    uint64_t hi = 0, lo = 0;
    friend constexpr bool operator==(U128, U128) = default;
};

// The full product a * b, from four 32 x 32 products.
constexpr U128 MultiplyPortable(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// (n.hi, n.lo) / d with n.hi < d, so that the quotient fits 64 bits; `remainder` receives the
// rest. Long division in 32-bit digits (Knuth's algorithm D with a normalized divisor).
constexpr uint64_t DividePortable(U128 n, uint64_t d, uint64_t& remainder) {
    int shift = 0;
    while (!(d & (uint64_t{1} << 63))) {
        d <<= 1;
        ++shift;
    }
    uint64_t hi = shift ? (n.hi << shift) | (n.lo >> (64 - shift)) : n.hi;
    uint64_t lo = n.lo << shift;
    const uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
    uint64_t quotient = 0;
    for (int step = 0; step < 2; ++step) {
        // Divides the three-digit (hi, next digit of lo) by the two-digit d.
        const uint64_t next = lo >> 32;
        lo <<= 32;
        uint64_t q = hi / d1;
        uint64_t r = hi - q * d1;
        while (q > 0xFFFFFFFF || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r > 0xFFFFFFFF) break;
        }
        hi = ((hi << 32) | next) - q * d;
        quotient = (quotient << 32) | q;
    }
    remainder = hi >> shift;
    return quotient;
}

#if defined(__SIZEOF_INT128__) && !defined(HALVEX_PORTABLE_WIDE)
constexpr U128 Multiply(uint64_t a, uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}

inline uint64_t Divide(U128 n, uint64_t d, uint64_t& remainder) {
#if defined(__x86_64__)
    // One hardware division: the quotient fits, as n.hi < d.
    uint64_t quotient;
    __asm__("divq %[d]" : "=a"(quotient), "=d"(remainder) : [d] "r"(d), "a"(n.lo), "d"(n.hi));
    return quotient;
#else
    const unsigned __int128 v = (static_cast<unsigned __int128>(n.hi) << 64) | n.lo;
    remainder = static_cast<uint64_t>(v % d);
    return static_cast<uint64_t>(v / d);
#endif
}
#else
constexpr U128 Multiply(uint64_t a, uint64_t b) {
    return MultiplyPortable(a, b);
}

constexpr uint64_t Divide(U128 n, uint64_t d, uint64_t& remainder) {
    return DividePortable(n, d, remainder);
}
#endif

constexpr U128 ShiftLeft(U128 v, int s) {
    if (s == 0) return v;
    if (s >= 128) return {};
    if (s >= 64) return {v.lo << (s - 64), 0};
    return {(v.hi << s) | (v.lo >> (64 - s)), v.lo << s};
}

// v >> s; `sticky` is set when a one bit is shifted out.
constexpr U128 ShiftRight(U128 v, int s, bool& sticky) {
    if (s == 0) return v;
    if (s >= 128) {
        sticky = sticky || v.hi || v.lo;
        return {};
    }
    if (s >= 64) {
        sticky = sticky || v.lo || (s > 64 && (v.hi << (128 - s)));
        return {0, v.hi >> (s - 64)};
    }
    sticky = sticky || (v.lo << (64 - s));
    return {v.hi >> s, (v.lo >> s) | (v.hi << (64 - s))};
}

constexpr U128 Add(U128 a, U128 b, bool& carry) {
    const uint64_t lo = a.lo + b.lo;
    const uint64_t hi = a.hi + b.hi + (lo < a.lo);
    carry = hi < a.hi || (hi == a.hi && lo < a.lo);
    return {hi, lo};
}

// a * b; `overflow` is set when the product needs more than 128 bits.
constexpr U128 Multiply(U128 a, uint64_t b, bool& overflow) {
    const U128 low = Multiply(a.lo, b), high = Multiply(a.hi, b);
    bool carry = false;
    const U128 product = Add(low, U128{high.lo, 0}, carry);
    overflow = overflow || high.hi || carry;
    return product;
}

constexpr U128 Subtract(U128 a, U128 b) {  // a >= b
    return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo};
}

constexpr int LeadingZeros(U128 v) {
    if (v.hi) return std::countl_zero(v.hi);
    if (v.lo) return 64 + std::countl_zero(v.lo);
    return 128;
}

// The reciprocal of a normalized divisor d (top bit set) for DivideByReciprocal:
// floor((2^128 - 1) / d) - 2^64.
constexpr uint64_t Reciprocal(uint64_t d) {
    uint64_t remainder = 0;
    return DividePortable(U128{~d, ~uint64_t{0}}, d, remainder);
}

// (n.hi, n.lo) / d with n.hi < d for a normalized d and its Reciprocal(d): two products and
// two corrections instead of a division (Moller and Granlund, "Improved division by invariant
// integers", algorithm 4).
constexpr uint64_t DivideByReciprocal(U128 n, uint64_t d, uint64_t reciprocal,
                                      uint64_t& remainder) {
    bool carry = false;
    const U128 q = Add(Multiply(reciprocal, n.hi), n, carry);
    uint64_t q1 = q.hi + 1;
    uint64_t r = n.lo - q1 * d;
    if (r > q.lo) {
        --q1;
        r += d;
    }
    if (r >= d) {
        ++q1;
        r -= d;
    }
    remainder = r;
    return q1;
}

}  // namespace halvex::wide
